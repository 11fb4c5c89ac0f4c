// Bitmap handles: small numbers in a process-wide table, each naming a shared picture (a QImage).
// Code written against the platform's bitmap handles creates, looks up and deletes them here; a
// holder of the shared picture (an OLE picture object, a cache) keeps the pixels alive after the
// handle is deleted, so a late reader draws the picture it was given, never freed memory.
#pragma once

#include "core/Types.h"

#include <QImage>

#include <memory>

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

namespace ui {

// Registers the picture and returns its handle (never null, below 2^32); null for a null image.
HBITMAP CreateBitmap(QImage image);
// Registers an existing shared picture under a new handle.
HBITMAP CreateBitmap(std::shared_ptr<QImage> image);
// The picture of a live handle, or null.
std::shared_ptr<QImage> BitmapImage(HBITMAP bitmap);
// Removes the handle; FALSE when it was not registered. Holders of the picture keep it.
BOOL DeleteBitmap(HBITMAP bitmap);

// 32-bit forms of a handle for fixed-layout records (OLE_HANDLE, PICTDESC).
inline DWORD BitmapToDword(HBITMAP h) { return DWORD(reinterpret_cast<std::uintptr_t>(h)); }
inline HBITMAP BitmapFromDword(DWORD v) { return reinterpret_cast<HBITMAP>(std::uintptr_t(v)); }

} // namespace ui
