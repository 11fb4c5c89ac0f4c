// Dialog 203's controls and initialisation data, with the record and effects buttons' pictures
// drawn here (magenta is their transparent colour).
#include "StripDialog.h"

#include "classes/AxisCtrl.h"
#include "classes/ExButton.h"
#include "classes/KnobCtrl.h"
#include "classes/LevelMeter.h"
#include "classes/PutByName.h"

#include <QPainter>

#include <functional>

namespace controls::strip {
namespace {

using Setter = std::function<void(IDispatch*)>;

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
        records.push_back(SetUpRecord(CLevelMeter::Class().create, kMeter, [](IDispatch* d) {
            PutInt(d, u"Min", -60), PutInt(d, u"Position", -60), PutInt(d, u"GreenMax", -20);
            PutInt(d, u"YellowMax", -6), PutInt(d, u"RedMax", 0), PutBool(d, u"Horizontal", true);
        }));
        records.push_back(SetUpRecord(CAxisCtrl::Class().create, kScale, [](IDispatch* d) {
            PutInt(d, u"Begin", -60), PutInt(d, u"End", 0), PutBool(d, u"Horizontal", true);
            PutBool(d, u"Transparent", false), PutInt(d, u"LeftMargin", 10), PutInt(d, u"RightMargin", 10);
            PutInt(d, u"TopMargin", 0), PutInt(d, u"BottomMargin", 0), PutText(d, u"Label", u"");
            PutBool(d, u"Logarithmic", false), PutInt(d, u"Duplicates", 1), PutInt(d, u"SpaceBetweenDuplicates", 0);
        }));
        records.push_back(SetUpRecord(CExButton::Class().create, kRecord, StripButton(24, 24, true)));
        records.push_back(SetUpRecord(CExButton::Class().create, kEffects, StripButton(25, 14, false)));
        records.push_back(SetUpRecord(CKnobCtrl::Class().create, kKnob, [](IDispatch* d) {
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
