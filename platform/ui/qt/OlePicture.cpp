// The OLE picture object over the bitmap table's shared pictures.
//
// Threads: a picture object is used by one thread at a time, like the platform's.
// Ownership: the object holds a shared reference to its picture; with the ownership flag (and
// after a Load) it also deletes its bitmap handle when it is released.
#include "ui/qt/OlePicture.h"

#include "com/Com.h"
#include "com/Persist.h"
#include "com/Server.h"
#include "core/ComObject.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <cstring>

namespace {

constexpr DWORD kSavedTag = 0x0000746C;
// A saved bitmap larger than this is refused as damaged (a 8192 x 8192 32-bit picture fits).
constexpr DWORD kMaxSavedBytes = 256u * 1024u * 1024u;

// Private identity of our own objects, for PictureImage.
struct IPictureImage : IUnknown {
    static constexpr IID kIID = MakeGuid("5C0A93E1-4B3D-4E49-9C3B-7A2E0D6F4B11");
    virtual std::shared_ptr<QImage> Image() const = 0;
};

QByteArray EncodeBitmapFile(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        bytes.clear();
    return bytes;
}

HRESULT ReadExactly(IStream* stream, void* into, ULONG count) {
    ULONG got = 0;
    HRESULT hr = stream->Read(into, count, &got);
    if (FAILED(hr))
        return hr;
    return got == count ? S_OK : CTL_E_INVALIDPICTURE;
}

HRESULT WriteExactly(IStream* stream, const void* from, ULONG count) {
    ULONG put = 0;
    HRESULT hr = stream->Write(from, count, &put);
    if (FAILED(hr))
        return hr;
    return put == count ? S_OK : STG_E_MEDIUMFULL;
}

void PutDword(BYTE* at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        at[i] = BYTE(v >> (8 * i));
}
DWORD GetDword(const BYTE* at) {
    return DWORD(at[0]) | (DWORD(at[1]) << 8) | (DWORD(at[2]) << 16) | (DWORD(at[3]) << 24);
}

class CPicture final : public core::ComObject<IPicture, IPersistStream, IPictureImage> {
public:
    CPicture() = default;

    // An empty (type none) or bitmap picture; `own` hands the handle over.
    HRESULT Init(const PICTDESC* desc, bool own) {
        if (!desc) {
            type_ = PICTYPE_UNINITIALIZED;
            return S_OK;
        }
        if (desc->cbSizeofstruct != sizeof(PICTDESC))
            return E_INVALIDARG;
        if (desc->picType == UINT(PICTYPE_NONE)) {
            type_ = PICTYPE_NONE;
            return S_OK;
        }
        if (desc->picType != UINT(PICTYPE_BITMAP))
            return E_INVALIDARG;
        HBITMAP handle = ui::BitmapFromDword(desc->bmp.hbitmap);
        auto image = ui::BitmapImage(handle);
        if (!image)
            return E_INVALIDARG;
        type_ = PICTYPE_BITMAP;
        handle_ = handle;
        image_ = std::move(image);
        own_ = own;
        return S_OK;
    }

    // IPicture
    STDMETHODIMP get_Handle(OLE_HANDLE* handle) override {
        if (!handle)
            return E_POINTER;
        *handle = ui::BitmapToDword(handle_);
        return S_OK;
    }
    STDMETHODIMP get_hPal(OLE_HANDLE* palette) override {
        if (!palette)
            return E_POINTER;
        *palette = 0;
        return S_OK;
    }
    STDMETHODIMP get_Type(SHORT* type) override {
        if (!type)
            return E_POINTER;
        *type = type_;
        return S_OK;
    }
    STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (!width)
            return E_POINTER;
        *width = image_ ? ui::PixelsToHimetric(image_->width()) : 0;
        return S_OK;
    }
    STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (!height)
            return E_POINTER;
        *height = image_ ? ui::PixelsToHimetric(image_->height()) : 0;
        return S_OK;
    }
    STDMETHODIMP Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                        OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT*) override {
        if (!dc)
            return E_INVALIDARG;
        if (!image_)
            return type_ == PICTYPE_BITMAP ? E_UNEXPECTED : S_OK; // nothing to draw
        if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0)
            return S_OK;
        const QImage& img = *image_;
        const LONG hmWidth = ui::PixelsToHimetric(img.width());
        const LONG hmHeight = ui::PixelsToHimetric(img.height());
        // HIMETRIC runs upwards from the picture's bottom edge; rows run downwards from its top.
        auto toX = [&](std::int64_t hm) { return int((hm * img.width() + hmWidth / 2) / hmWidth); };
        auto toY = [&](std::int64_t hm) { return int(((hmHeight - hm) * img.height() + hmHeight / 2) / hmHeight); };
        int sx0 = toX(xSrc), sx1 = toX(std::int64_t(xSrc) + cxSrc);
        int sy0 = toY(ySrc), sy1 = toY(std::int64_t(ySrc) + cySrc);
        // A negative extent on either side mirrors the picture along that axis.
        bool flipX = (sx1 < sx0) != (cx < 0);
        bool flipY = (sy1 < sy0) != (cy < 0);
        ui::Rect src{std::min(sx0, sx1), std::min(sy0, sy1), std::max(sx0, sx1), std::max(sy0, sy1)};
        ui::Rect dest{int(std::min<LONG>(x, x + cx)), int(std::min<LONG>(y, y + cy)), int(std::max<LONG>(x, x + cx)),
                      int(std::max<LONG>(y, y + cy))};
        src.left = std::max(src.left, 0);
        src.top = std::max(src.top, 0);
        src.right = std::min(src.right, img.width());
        src.bottom = std::min(src.bottom, img.height());
        if (src.right <= src.left || src.bottom <= src.top)
            return S_OK;
        QImage part = img.copy(src.left, src.top, src.right - src.left, src.bottom - src.top);
        if (flipX || flipY)
            part = part.mirrored(flipX, flipY);
        dc->StretchBlt(part, dest, ui::Rect{0, 0, part.width(), part.height()});
        return S_OK;
    }
    STDMETHODIMP set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
    STDMETHODIMP get_CurDC(HDC* dc) override {
        if (!dc)
            return E_POINTER;
        *dc = nullptr;
        return S_OK;
    }
    STDMETHODIMP SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return E_NOTIMPL; }
    STDMETHODIMP get_KeepOriginalFormat(BOOL* keep) override {
        if (!keep)
            return E_POINTER;
        *keep = keepOriginal_ ? TRUE : FALSE;
        return S_OK;
    }
    STDMETHODIMP put_KeepOriginalFormat(BOOL keep) override {
        keepOriginal_ = keep != FALSE;
        return S_OK;
    }
    STDMETHODIMP PictureChanged() override {
        dirty_ = true;
        return S_OK;
    }
    STDMETHODIMP SaveAsFile(IStream* stream, BOOL, LONG* size) override {
        if (!stream)
            return E_POINTER;
        if (!image_)
            return E_FAIL;
        QByteArray bytes = EncodeBitmapFile(*image_);
        if (bytes.isEmpty())
            return E_FAIL;
        HRESULT hr = WriteExactly(stream, bytes.constData(), ULONG(bytes.size()));
        if (SUCCEEDED(hr) && size)
            *size = LONG(bytes.size());
        return hr;
    }
    STDMETHODIMP get_Attributes(DWORD* attributes) override {
        if (!attributes)
            return E_POINTER;
        *attributes = 0;
        return S_OK;
    }

    // IPersistStream
    STDMETHODIMP GetClassID(CLSID* clsid) override {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_StdPicture;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    STDMETHODIMP Load(IStream* stream) override {
        if (!stream)
            return E_POINTER;
        BYTE head[8];
        HRESULT hr = ReadExactly(stream, head, sizeof head);
        if (FAILED(hr))
            return hr;
        if (GetDword(head) != kSavedTag)
            return CTL_E_INVALIDPICTURE;
        DWORD count = GetDword(head + 4);
        if (count == 0) {
            Replace(PICTYPE_NONE, nullptr, nullptr, false);
            return S_OK;
        }
        if (count > kMaxSavedBytes)
            return CTL_E_INVALIDPICTURE;
        QByteArray bytes;
        bytes.resize(qsizetype(count));
        hr = ReadExactly(stream, bytes.data(), count);
        if (FAILED(hr))
            return hr;
        if (count < 2 || bytes[0] != 'B' || bytes[1] != 'M')
            return CTL_E_INVALIDPICTURE;
        QImage image;
        if (!image.loadFromData(bytes, "BMP") || image.isNull())
            return CTL_E_INVALIDPICTURE;
        auto shared = std::make_shared<QImage>(std::move(image));
        HBITMAP handle = ui::CreateBitmap(shared);
        if (!handle)
            return E_OUTOFMEMORY;
        Replace(PICTYPE_BITMAP, handle, std::move(shared), true);
        return S_OK;
    }
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override {
        if (!stream)
            return E_POINTER;
        QByteArray bytes;
        if (image_) {
            bytes = EncodeBitmapFile(*image_);
            if (bytes.isEmpty())
                return E_FAIL;
        }
        BYTE head[8];
        PutDword(head, kSavedTag);
        PutDword(head + 4, DWORD(bytes.size()));
        HRESULT hr = WriteExactly(stream, head, sizeof head);
        if (SUCCEEDED(hr) && !bytes.isEmpty())
            hr = WriteExactly(stream, bytes.constData(), ULONG(bytes.size()));
        if (SUCCEEDED(hr) && clearDirty)
            dirty_ = false;
        return hr;
    }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
        if (!size)
            return E_POINTER;
        size->QuadPart = 8 + (image_ ? ULONGLONG(EncodeBitmapFile(*image_).size()) : 0);
        return S_OK;
    }

    // IPictureImage
    std::shared_ptr<QImage> Image() const override { return image_; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid == IID_IPersist) {
            *ppv = static_cast<IPersist*>(static_cast<IPersistStream*>(this));
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    void OnFinalRelease() override { Replace(PICTYPE_NONE, nullptr, nullptr, false); }

private:
    void Replace(SHORT type, HBITMAP handle, std::shared_ptr<QImage> image, bool own) {
        if (own_ && handle_)
            ui::DeleteBitmap(handle_);
        type_ = type;
        handle_ = handle;
        image_ = std::move(image);
        own_ = own;
        dirty_ = true;
    }

    SHORT type_ = PICTYPE_UNINITIALIZED;
    HBITMAP handle_ = nullptr;
    std::shared_ptr<QImage> image_;
    bool own_ = false;
    bool keepOriginal_ = true;
    bool dirty_ = false;
};

HRESULT CreateStandardPicture(REFIID riid, void** ppv) { return OleCreatePictureIndirect(nullptr, riid, FALSE, ppv); }

} // namespace

HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<CPicture> picture = core::MakeCom<CPicture>();
    if (!picture)
        return E_OUTOFMEMORY;
    HRESULT hr = picture->Init(desc, own != FALSE);
    if (FAILED(hr))
        return hr;
    return static_cast<IPicture*>(picture.Get())->QueryInterface(riid, ppv);
}

namespace ui {

std::shared_ptr<QImage> PictureImage(IPicture* picture) {
    if (!picture)
        return nullptr;
    ComPtr<IPictureImage> own;
    if (FAILED(picture->QueryInterface(IPictureImage::kIID, own.GetVoidAddress())) || !own)
        return nullptr;
    return own->Image();
}

void RegisterPictureClass() {
    static const bool once = [] {
        com::RegisterLocalClass(CLSID_StdPicture, CreateStandardPicture);
        return true;
    }();
    (void)once;
}

namespace {
// Whenever this library is loaded the standard picture class is in the class table.
const bool kPictureClassRegistered = (RegisterPictureClass(), true);
} // namespace

} // namespace ui
