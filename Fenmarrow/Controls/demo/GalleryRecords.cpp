// Initialisation-data records of the gallery, with the strip buttons' pictures drawn here.
#include "GalleryRecords.h"

#include "classes/AxisCtrl.h"
#include "classes/ExButton.h"
#include "classes/ExSliderCtrl.h"
#include "classes/HeaderCtrl.h"
#include "classes/KnobCtrl.h"
#include "classes/LevelMeter.h"
#include "classes/TimeLineCtrl.h"

#include "activex/InitData.h"
#include "core/Text.h"
#include "ui/qt/Bitmaps.h"

#include <QPainter>

namespace gallery {
namespace {

using Setter = std::function<void(IDispatch*)>;

void Put(IDispatch* d, const char16_t* name, VARIANT v) {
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
    Put(d, name, x);
}
void PutBool(IDispatch* d, const char16_t* name, bool v) {
    VARIANT x;
    x.vt = VT_BOOL;
    x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    Put(d, name, x);
}
void PutText(IDispatch* d, const char16_t* name, const char16_t* text) {
    core::Bstr b(text);
    VARIANT x;
    x.vt = VT_BSTR;
    x.bstrVal = b;
    Put(d, name, x);
}
void PutColour(IDispatch* d, const char16_t* name, COLORREF c) {
    VARIANT x;
    x.vt = VT_UI4;
    x.ulVal = c;
    Put(d, name, x);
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
    Put(d, name, x);
}

// A round record symbol or an effects symbol on magenta (the transparent colour).
QImage Symbol(int w, int h, QColor colour, bool round) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (round)
        p.drawEllipse(3, 3, w - 7, h - 7);
    else
        p.drawRoundedRect(1, 1, w - 3, h - 3, 3, 3);
    return img;
}

Placed Make(REFCLSID clsid, const std::function<HRESULT(REFIID, void**)>& create, uint16_t id, QRect where,
            const Setter& set) {
    Placed placed{clsid, where, {}};
    ComPtr<IDispatch> d;
    if (FAILED(create(uuidof<IDispatch>(), d.GetVoidAddress())))
        return placed;
    set(d.Get());
    ComPtr<IPersistStreamInit> persist;
    d->QueryInterface(uuidof<IPersistStreamInit>(), persist.GetVoidAddress());
    ComPtr<IStream> s = core::CreateMemoryStream();
    if (persist && SUCCEEDED(persist->Save(s.Get(), TRUE)))
        placed.record = ax::MakeInitRecord(id, core::StreamContents(s.Get()));
    return placed;
}

Setter StripButton(int w, int h, bool record) {
    return [w, h, record](IDispatch* d) {
        PutColour(d, u"BackColor", 0x00A84A10); // RGB(16,74,168)
        PutPicture(d, u"NormalState", Symbol(w, h, record ? QColor(150, 30, 30) : QColor(90, 120, 170), record));
        PutPicture(d, u"HooverState", Symbol(w, h, record ? QColor(200, 40, 40) : QColor(120, 150, 200), record));
        PutPicture(d, u"PushedState", Symbol(w, h, record ? QColor(255, 60, 60) : QColor(200, 220, 240), record));
        PutText(d, u"LabelText", u"");
        PutInt(d, u"Mode", 2);
        PutBool(d, u"Enabled", true);
        PutInt(d, u"ColorSet", 0);
    };
}

} // namespace

std::vector<Placed> StripPage(const std::function<QRect(int, int, int, int)>& dlu) {
    std::vector<Placed> out;
    out.push_back(Make(CLSID_LevelMeter, CLevelMeter::Class().create, 205, dlu(10, 13, 54, 8), [](IDispatch* d) {
        PutInt(d, u"Min", -60), PutInt(d, u"Position", -60), PutInt(d, u"GreenMax", -20);
        PutInt(d, u"YellowMax", -6), PutInt(d, u"RedMax", 0), PutBool(d, u"Horizontal", true);
    }));
    out.push_back(Make(CLSID_AxisCtrl, CAxisCtrl::Class().create, 204, dlu(4, 20, 65, 14), [](IDispatch* d) {
        PutInt(d, u"Begin", -60), PutInt(d, u"End", 0), PutBool(d, u"Horizontal", true);
        PutBool(d, u"Transparent", false), PutInt(d, u"LeftMargin", 10), PutInt(d, u"RightMargin", 10);
        PutInt(d, u"TopMargin", 0), PutInt(d, u"BottomMargin", 0), PutText(d, u"Label", u"");
        PutBool(d, u"Logarithmic", false), PutInt(d, u"Duplicates", 1), PutInt(d, u"SpaceBetweenDuplicates", 0);
    }));
    out.push_back(Make(CLSID_ExButton, CExButton::Class().create, 208, dlu(80, 6, 17, 16), StripButton(24, 24, true)));
    out.push_back(Make(CLSID_ExButton, CExButton::Class().create, 207, dlu(79, 23, 16, 9), StripButton(25, 14, false)));
    out.push_back(Make(CLSID_KnobCtrl, CKnobCtrl::Class().create, 203, dlu(99, 5, 31, 27), [](IDispatch* d) {
        PutInt(d, u"Min", -41), PutInt(d, u"Max", 12), PutInt(d, u"Position", 0), PutInt(d, u"Exponent", 0);
        PutBool(d, u"Logarithmic", false), PutBool(d, u"MinIsInfinity", true), PutBool(d, u"MaxIsInfinity", false);
        PutText(d, u"UnitName", u"dB");
    }));
    return out;
}

std::vector<Placed> Others() {
    std::vector<Placed> out;
    out.push_back(Make(CLSID_HeaderCtrl, CHeaderCtrl::Class().create, 301, QRect(0, 0, 720, 59),
                       [](IDispatch* d) { PutText(d, u"HeaderTitle", u"Biblioteca"); }));
    out.push_back(Make(CLSID_TimeLineCtrl, CTimeLineCtrl::Class().create, 302, QRect(10, 160, 700, 30),
                       [](IDispatch* d) {
                           PutInt(d, u"Begin", 0), PutInt(d, u"End", 100000000), PutInt(d, u"UnitsPerSec", 10000000);
                       }));
    out.push_back(Make(CLSID_ExSliderCtrl, CExSliderCtrl::Class().create, 303, QRect(20, 210, 360, 50),
                       [](IDispatch* d) {
                           PutInt(d, u"Min", -100), PutInt(d, u"Max", 0), PutInt(d, u"Position", -25);
                           PutText(d, u"UnitName", u"dB"), PutBool(d, u"MinIsInfinity", true);
                       }));
    out.push_back(Make(CLSID_ExSliderCtrl, CExSliderCtrl::Class().create, 304, QRect(620, 200, 80, 190),
                       [](IDispatch* d) {
                           PutBool(d, u"Horizontal", false), PutInt(d, u"Min", 0), PutInt(d, u"Max", 100);
                           PutInt(d, u"Position", 70);
                       }));
    const char16_t* labels[2] = {u"Importar", u"Exportar"};
    for (int set = 0; set < 2; ++set)
        out.push_back(Make(CLSID_ExButton, CExButton::Class().create, uint16_t(305 + set),
                           QRect(20 + set * 170, 290, 150, 40), [set, labels](IDispatch* d) {
                               PutText(d, u"LabelText", labels[set]), PutInt(d, u"Mode", 0);
                               PutInt(d, u"ColorSet", set), PutBool(d, u"Enabled", true);
                           }));
    out.push_back(Make(CLSID_ExButton, CExButton::Class().create, 307, QRect(360, 290, 150, 40), [](IDispatch* d) {
        PutText(d, u"LabelText", u"Desactivado"), PutInt(d, u"Mode", 0), PutInt(d, u"ColorSet", 0);
        PutBool(d, u"Enabled", false);
    }));
    return out;
}

} // namespace gallery
