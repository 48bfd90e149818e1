#pragma once
// The bitmap reader over Qt's image reader, behind our own checks of the file and its header.

#include "platform/qt/QtCanvas.h"

#include <memory>
#include <string>

// Reads the bitmap file at Path whole. Throws TBitmapError::CannotOpen(Path), NotValid or StreamRead.
std::unique_ptr<TQtPicture> ReadQtBitmap(const std::string& Path);
