// The OLE picture object: `IPicture` over a shared picture of the bitmap table, created with
// `OleCreatePictureIndirect` or as the standard picture class, which saves itself through
// IPersistStream as a 32-bit tag 0x0000746C, a 32-bit byte count and the bitmap file bytes.
//
// Sizes are in HIMETRIC (0.01 mm; 2540 per inch at 96 pixels per inch). `Render` draws into a
// canvas; the source rectangle is given in HIMETRIC with y running upwards, so the whole picture
// upright is Render(dc, x, y, cx, cy, 0, height, width, -height, nullptr).
#pragma once

#include "core/Stream.h"
#include "ui/qt/Bitmaps.h"
#include "ui/qt/Canvas.h"

#include <memory>

// Device contexts are canvases here.
using HDC = ui::Canvas*;
using OLE_HANDLE = UINT;
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

constexpr SHORT PICTYPE_UNINITIALIZED = -1;
constexpr SHORT PICTYPE_NONE = 0;
constexpr SHORT PICTYPE_BITMAP = 1;
constexpr SHORT PICTYPE_METAFILE = 2;
constexpr SHORT PICTYPE_ICON = 3;
constexpr SHORT PICTYPE_ENHMETAFILE = 4;

constexpr DWORD PICTURE_SCALABLE = 0x1;
constexpr DWORD PICTURE_TRANSPARENT = 0x2;

// The picture is not one the object can read (bad saved form, damaged bitmap file).
constexpr HRESULT CTL_E_INVALIDPICTURE = HRESULT(0x800A017Cu);

// The 20-byte description OleCreatePictureIndirect takes; handles are their 32-bit numbers
// (ui::BitmapToDword).
struct PICTDESC {
    UINT cbSizeofstruct = sizeof(PICTDESC);
    UINT picType = 0;
    union {
        struct {
            OLE_HANDLE hbitmap;
            OLE_HANDLE hpal;
        } bmp;
        struct {
            OLE_HANDLE hmeta;
            LONG xExt;
            LONG yExt;
        } wmf;
        struct {
            OLE_HANDLE hicon;
        } icon;
        struct {
            OLE_HANDLE hemf;
        } emf;
    };
};
static_assert(sizeof(PICTDESC) == 20);
using LPPICTDESC = PICTDESC*;

struct IPicture : IUnknown {
    static constexpr IID kIID = MakeGuid("7BF80980-BF32-101A-8BBB-00AA00300CAB");
    STDMETHOD(get_Handle)(OLE_HANDLE* handle) PURE;
    STDMETHOD(get_hPal)(OLE_HANDLE* palette) PURE;
    STDMETHOD(get_Type)(SHORT* type) PURE;
    STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* width) PURE;
    STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* height) PURE;
    STDMETHOD(Render)(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                      OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                      const RECT* wBounds) PURE;
    STDMETHOD(set_hPal)(OLE_HANDLE palette) PURE;
    STDMETHOD(get_CurDC)(HDC* dc) PURE;
    STDMETHOD(SelectPicture)(HDC dcIn, HDC* dcOut, OLE_HANDLE* bitmapOut) PURE;
    STDMETHOD(get_KeepOriginalFormat)(BOOL* keep) PURE;
    STDMETHOD(put_KeepOriginalFormat)(BOOL keep) PURE;
    STDMETHOD(PictureChanged)() PURE;
    // Writes the bitmap file bytes; *size receives their count.
    STDMETHOD(SaveAsFile)(IStream* stream, BOOL saveMemCopy, LONG* size) PURE;
    STDMETHOD(get_Attributes)(DWORD* attributes) PURE;
};
SUITE_DEFINE_IID(IPicture);
using LPPICTURE = IPicture*;

// The standard picture class (IPicture, IPersistStream).
inline constexpr CLSID CLSID_StdPicture = MakeGuid("0BE35204-8F91-11CE-9DE3-00AA004BB851");

// A picture for `desc` (null: an uninitialised picture, to be loaded through IPersistStream).
// With `own` the picture deletes the bitmap handle when it is released. E_INVALIDARG for a wrong
// size, a handle that is not registered or a type other than none or bitmap.
HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** ppv);

namespace ui {

// HIMETRIC of a pixel count at 96 pixels per inch, rounded; and back.
constexpr LONG PixelsToHimetric(LONG pixels) {
    return LONG((std::int64_t(pixels) * 2540 + (pixels >= 0 ? 48 : -48)) / 96);
}
constexpr LONG HimetricToPixels(LONG himetric) {
    return LONG((std::int64_t(himetric) * 96 + (himetric >= 0 ? 1270 : -1270)) / 2540);
}

// The picture a picture object shows (our objects only; null for another implementation or an
// empty picture). It stays valid after the bitmap handle is deleted.
std::shared_ptr<QImage> PictureImage(IPicture* picture);

// Puts the standard picture class into this program's class table (done when the library loads).
void RegisterPictureClass();

} // namespace ui
