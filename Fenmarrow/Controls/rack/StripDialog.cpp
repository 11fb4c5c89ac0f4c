// Dialog 203's controls and initialisation data, with the record and effects buttons' pictures
// drawn here (magenta is their transparent colour).
#include "StripDialog.h"

#include "classes/AxisCtrl.h"
#include "classes/ExButton.h"
#include "classes/KnobCtrl.h"
#include "classes/LevelMeter.h"

#include "activex/InitData.h"
#include "core/Text.h"
#include "ui/qt/Bitmaps.h"
#include "ui/qt/OlePicture.h"

#include <QPainter>

#include <functional>

namespace controls::strip {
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

// A round record symbol or a rounded effects symbol on magenta.
QImage Symbol(int w, int h, QColor colour, bool round) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (round)
        p.drawEllipse(3, 3, w - 7, h - 7);
    else
        p.drawRoundedRect(1, 1, w - 3, h - 3, 3, 3);
    return img;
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

// One record: a control of the class set up and saved.
std::vector<BYTE> Record(const std::function<HRESULT(REFIID, void**)>& create, uint16_t id, const Setter& set) {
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

} // namespace

const std::vector<Item>& Items() {
    static const std::vector<Item> items = {
        {kTitle, CLSID{}, QRect(4, 3, 70, 8)},           {kMeter, CLSID_LevelMeter, QRect(10, 13, 54, 8)},
        {kScale, CLSID_AxisCtrl, QRect(4, 20, 65, 14)},  {kRecord, CLSID_ExButton, QRect(80, 6, 17, 16)},
        {kEffects, CLSID_ExButton, QRect(79, 23, 16, 9)}, {kKnob, CLSID_KnobCtrl, QRect(99, 5, 31, 27)},
    };
    return items;
}

const std::vector<BYTE>& InitData() {
    static const std::vector<BYTE> data = [] {
        std::vector<std::vector<BYTE>> records;
        records.push_back(Record(CLevelMeter::Class().create, kMeter, [](IDispatch* d) {
            PutInt(d, u"Min", -60), PutInt(d, u"Position", -60), PutInt(d, u"GreenMax", -20);
            PutInt(d, u"YellowMax", -6), PutInt(d, u"RedMax", 0), PutBool(d, u"Horizontal", true);
        }));
        records.push_back(Record(CAxisCtrl::Class().create, kScale, [](IDispatch* d) {
            PutInt(d, u"Begin", -60), PutInt(d, u"End", 0), PutBool(d, u"Horizontal", true);
            PutBool(d, u"Transparent", false), PutInt(d, u"LeftMargin", 10), PutInt(d, u"RightMargin", 10);
            PutInt(d, u"TopMargin", 0), PutInt(d, u"BottomMargin", 0), PutText(d, u"Label", u"");
            PutBool(d, u"Logarithmic", false), PutInt(d, u"Duplicates", 1), PutInt(d, u"SpaceBetweenDuplicates", 0);
        }));
        records.push_back(Record(CExButton::Class().create, kRecord, StripButton(24, 24, true)));
        records.push_back(Record(CExButton::Class().create, kEffects, StripButton(25, 14, false)));
        records.push_back(Record(CKnobCtrl::Class().create, kKnob, [](IDispatch* d) {
            PutInt(d, u"Min", -41), PutInt(d, u"Max", 12), PutInt(d, u"Position", 0), PutInt(d, u"Exponent", 0);
            PutBool(d, u"Logarithmic", false), PutBool(d, u"MinIsInfinity", true), PutBool(d, u"MaxIsInfinity", false);
            PutText(d, u"UnitName", u"dB");
        }));
        std::vector<BYTE> all;
        for (const auto& r : records)
            all.insert(all.end(), r.begin(), r.end());
        return all;
    }();
    return data;
}

} // namespace controls::strip
