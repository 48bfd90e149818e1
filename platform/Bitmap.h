#pragma once
// The bitmap reader: reads a bitmap file whole into a picture.

#include "platform/Canvas.h"

#include <functional>
#include <memory>
#include <string>

// Reads the bitmap file at Path. Throws TBitmapError::CannotOpen(Path) when it cannot be opened (or is
// no regular file), NotValid when its first two bytes are not "BM", StreamRead when it ends early.
// Set once at start-up; tests replace it.
inline std::function<std::unique_ptr<TPicture>(const std::string& Path)> ReadBitmapFile;
