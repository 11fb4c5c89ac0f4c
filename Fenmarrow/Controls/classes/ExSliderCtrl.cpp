// The slider: description, track drag and double-buffered painting of groove, ruler, thumb and
// value.
#include "ExSliderCtrl.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "art/SkinArt.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

using namespace ax;
using controls::DataRef;
using controls::GetPutRef;

CExSliderCtrl::CExSliderCtrl() : CValueControl(Class()) {}

using namespace controls::value;
using C = CExSliderCtrl;

const ClassDesc& CExSliderCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CExSliderCtrl";
        d.clsid = CLSID_ExSliderCtrl;
        d.progId = "ZelmoControls.ExSliderCtrl.1";
        d.dualName = "IExSliderCtrl";
        d.dualIid = MakeGuid("188C70FC-B545-4896-B2BD-44F40B2990B5");
        d.eventName = "_IExSliderCtrlEvents";
        d.eventIid = MakeGuid("2D613D13-92DB-419B-819B-94BFAA0ADC75");
        GetPutRef(d, "UnitName", 1, VarType::String, &Unit);
        controls::GetPut(d, "Horizontal", 2, VarType::Bool, &C::m_bHorizontal);
        GetPutRef(d, "Min", 3, VarType::I4, &Min);
        GetPutRef(d, "Max", 4, VarType::I4, &Max);
        GetPutRef(d, "Position", 5, VarType::I4, &Position);
        GetPutRef(d, "Exponent", 6, VarType::I2, &Exponent);
        controls::GetPut(d, "RulerTicks", 7, VarType::I2, &C::m_nRulerTicks);
        GetPutRef(d, "ShowContextMenuButton", 8, VarType::Bool, &ShowMenu);
        GetPutRef(d, "MaxIsInfinity", 9, VarType::Bool, &MaxInf);
        GetPutRef(d, "MinIsInfinity", 10, VarType::Bool, &MinInf);
        GetPutRef(d, "Logarithmic", 11, VarType::Bool, &Log);
        controls::GetPut(d, "LeftMargin", 12, VarType::I2, &C::m_nLeftMargin);
        controls::GetPut(d, "RightMargin", 13, VarType::I2, &C::m_nRightMargin);
        d.events = controls::ValueEvents();
        d.map = {
            Data("Horizontal", VarType::Bool, 4, &C::m_bHorizontal),
            DataRef("Min", VarType::I4, 4, &Min),
            DataRef("Max", VarType::I4, 4, &Max),
            DataRef("Position", VarType::I4, 4, &Position),
            DataRef("Exponent", VarType::I2, 2, &Exponent),
            DataRef("Logarithmic", VarType::Bool, 4, &Log),
            DataRef("MinIsInfinity", VarType::Bool, 4, &MinInf),
            DataRef("MaxIsInfinity", VarType::Bool, 4, &MaxInf),
            DispatchEntry("UnitName", VarType::String, 1),
            Data("LeftMargin", VarType::I2, 2, &C::m_nLeftMargin),
            Data("RightMargin", VarType::I2, 2, &C::m_nRightMargin),
            Data("RulerTicks", VarType::I2, 2, &C::m_nRulerTicks),
        };
        d.create = com::CreateObject<CExSliderCtrl>;
        return d;
    }();
    return desc;
}

SliderGeometry CExSliderCtrl::Geometry(const ui::Rect& bounds) const {
    SliderGeometry g;
    g.horizontal = m_bHorizontal;
    g.leftMargin = m_nLeftMargin;
    g.rightMargin = m_nRightMargin;
    g.bounds = bounds;
    if (m_bHorizontal)
        g.thumbW = 23, g.thumbH = 35;
    else
        g.thumbW = 35, g.thumbH = 23;
    return g;
}

bool CExSliderCtrl::PositionAt(ui::Point at, long& position) {
    SliderGeometry g = Geometry({0, 0, Width(), Height()});
    position = m_value.Clamped(m_value.PositionFor(g.FractionAt(at.x, at.y)));
    return true;
}

void CExSliderCtrl::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    canvas.FillRect(r, controls::kBackground);
    const SliderGeometry g = Geometry(r);
    const bool h = m_bHorizontal;
    // Groove: start cap, stretched middle, end cap.
    const ui::Rect groove = g.Groove();
    const QColor key = skin::kMagenta;
    CAlphaBitmap start = skin::Load(h ? 235 : 233), middle = skin::Load(h ? 236 : 241), end = skin::Load(h ? 238 : 239);
    if (h) {
        middle.Stretch(groove.right - groove.left - start.GetWidth() - end.GetWidth() + 1, middle.GetHeight());
        start.DrawTransparent(p, groove.left, groove.top, key);
        middle.DrawTransparent(p, groove.left + start.GetWidth(), groove.top, key);
        end.DrawTransparent(p, groove.right - end.GetWidth() + 1, groove.top, key);
    } else {
        middle.Stretch(middle.GetWidth(), groove.bottom - groove.top - start.GetHeight() - end.GetHeight() + 1);
        start.DrawTransparent(p, groove.left, groove.top, key);
        middle.DrawTransparent(p, groove.left, groove.top + start.GetHeight(), key);
        end.DrawTransparent(p, groove.left, groove.bottom - end.GetHeight() + 1, key);
    }
    // Ruler.
    p.setFont(m_font);
    const int line = g.RulerLine();
    auto tick = [&](long v, int length, bool label) {
        int px = g.PixelOf(m_value.Fraction(v));
        if (h)
            canvas.FillRect({px, line, px + 1, line + length}, controls::kLineColor);
        else
            canvas.FillRect({line, px, line + length, px + 1}, controls::kLineColor);
        if (!label)
            return;
        const QString text = QString::fromStdString(m_value.Text(v, false));
        if (h) {
            ui::Rect tr{px - 100, line + 10, px + 100, line + 30};
            canvas.DrawText(text, tr, ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_NOCLIP, controls::kLineColor);
        } else {
            ui::Rect tr{line + 12, px - 7, line + 200, px + 13};
            canvas.DrawText(text, tr, ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOCLIP, controls::kLineColor);
        }
    };
    const RulerTickValues ticks = SliderRulerTicks(m_value, m_nRulerTicks);
    for (long v : ticks.major)
        tick(v, 5, true);
    for (long v : ticks.minor)
        tick(v, 2, false);
    // Thumb.
    CAlphaBitmap thumb = skin::Load(h ? (m_bFocus ? 234 : 237) : (m_bFocus ? 240 : 242));
    int at = g.PixelOf(m_value.Fraction(m_value.position));
    if (h)
        thumb.DrawTransparent(p, at - thumb.GetWidth() / 2, r.top, key);
    else
        thumb.DrawTransparent(p, r.left, at - thumb.GetHeight() / 2, key);
    // Value text.
    m_rcValueText = g.TextBox();
    ui::Rect text = m_rcValueText;
    canvas.DrawText(QString::fromStdString(m_value.Text(m_value.position, true)), text,
                    ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOCLIP, Qt::white);
}
