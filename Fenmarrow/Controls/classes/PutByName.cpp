// Property puts by name.
#include "PutByName.h"

#include "activex/InitData.h"
#include "core/Automation.h"
#include "com/Persist.h"
#include "core/Stream.h"
#include "ui/qt/Bitmaps.h"
#include "ui/qt/OlePicture.h"

namespace controls {

void PutByName(IDispatch* d, const char16_t* name, VARIANT v) {
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    if (FAILED(d->GetIDsOfNames(IID_NULL, &n, 1, 0, &id)))
        return;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
}
void PutInt(IDispatch* d, const char16_t* name, long long v) {
    VARIANT x;
    x.vt = VT_I8;
    x.llVal = v;
    PutByName(d, name, x);
}
void PutBool(IDispatch* d, const char16_t* name, bool v) {
    VARIANT x;
    x.vt = VT_BOOL;
    x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    PutByName(d, name, x);
}
void PutText(IDispatch* d, const char16_t* name, const char16_t* text) {
    core::Bstr b(text);
    VARIANT x;
    x.vt = VT_BSTR;
    x.bstrVal = b;
    PutByName(d, name, x);
}
void PutColour(IDispatch* d, const char16_t* name, COLORREF c) {
    VARIANT x;
    x.vt = VT_UI4;
    x.ulVal = c;
    PutByName(d, name, x);
}
void PutPicture(IDispatch* d, const char16_t* name, const QImage& img) {
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(ui::CreateBitmap(img.convertToFormat(QImage::Format_RGB888)));
    desc.bmp.hpal = 0;
    ComPtr<IPicture> picture;
    if (FAILED(OleCreatePictureIndirect(&desc, uuidof<IPicture>(), TRUE, picture.GetVoidAddress())))
        return;
    VARIANT x;
    x.vt = VT_UNKNOWN;
    x.punkVal = picture.Get();
    PutByName(d, name, x);
}

std::vector<BYTE> SetUpRecord(const std::function<HRESULT(REFIID, void**)>& create, uint16_t id,
                              const std::function<void(IDispatch*)>& set) {
    ComPtr<IDispatch> d;
    if (FAILED(create(uuidof<IDispatch>(), d.GetVoidAddress())))
        return {};
    set(d.Get());
    ComPtr<IPersistStreamInit> persist;
    d->QueryInterface(uuidof<IPersistStreamInit>(), persist.GetVoidAddress());
    ComPtr<IStream> s = core::CreateMemoryStream();
    if (!persist || FAILED(persist->Save(s.Get(), TRUE)))
        return {};
    return ax::MakeInitRecord(id, core::StreamContents(s.Get()));
}

} // namespace controls
