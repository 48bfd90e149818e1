#pragma once
// The bitmap reader over Qt's image reader, behind our own checks of the file and its header.

#include "platform/qt/QtCanvas.h"

#include <memory>
#include <string>
#include <string_view>

// Reads the bitmap file at Path whole. Only a regular file is read; Qt decodes it only after the header's
// sizes have been checked against the file's length, so nothing large is allocated for a short file.
// Throws TBitmapError::CannotOpen(Path) when the file cannot be opened or is no regular file, NotValid when
// it is no bitmap Qt can decode (first two bytes not "BM", an unknown header or pixel format, an image
// larger than the reader allows), StreamRead when the file ends early (within the 14-byte file header,
// the information header, the colour table or the pixel data). Writes nothing outside the returned
// picture, so on a throw the caller keeps its own picture.
std::unique_ptr<TQtPicture> ReadQtBitmap(const std::string& Path);

// The same checks and decoding for a whole file already in memory (Bytes is the file's content).
std::unique_ptr<TQtPicture> DecodeQtBitmap(std::string_view Bytes);

// Whether the bitmap file at Path is one ReadQtBitmap reads: throws what ReadQtBitmap(Path) would throw,
// and returns when it would return a picture, but keeps no picture. A bitmap without run-length codes is
// judged from its header and its length, so none of its pixels is read; a run-length coded one is decoded,
// since only its codes tell, and its picture is bounded by their number. Nothing is allocated beyond the
// header or the codes, or the decoded picture of a coded one.
void CheckQtBitmap(const std::string& Path);

// The same check for a whole file already in memory: throws what DecodeQtBitmap(Bytes) would throw.
void CheckQtBitmapBytes(std::string_view Bytes);
