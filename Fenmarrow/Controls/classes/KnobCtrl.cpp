// The knob: description, angle drag and double-buffered painting of body, pointer and value.
#include "KnobCtrl.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "art/SkinArt.h"
#include "logic/KnobSliderGeometry.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

using namespace ax;
using controls::DataRef;
using controls::GetPutRef;

CKnobCtrl::CKnobCtrl() : CValueControl(Class()) {}

using namespace controls::value;
using C = CKnobCtrl;

const ClassDesc& CKnobCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CKnobCtrl";
        d.clsid = CLSID_KnobCtrl;
        d.progId = "ZelmoControls.KnobCtrl.1";
        d.dualName = "IKnobCtrl";
        d.dualIid = MakeGuid("3531524B-DF3B-40D5-A44B-D48464E95CFB");
        d.eventName = "_IKnobCtrlEvents";
        d.eventIid = MakeGuid("2B6C7ACE-82C1-4994-8594-240049A93EBE");
        GetPutRef(d, "UnitName", 1, VarType::String, &Unit);
        GetPutRef(d, "Exponent", 2, VarType::I2, &Exponent);
        GetPutRef(d, "Max", 3, VarType::I4, &Max);
        GetPutRef(d, "Min", 4, VarType::I4, &Min);
        GetPutRef(d, "Position", 5, VarType::I4, &Position);
        GetPutRef(d, "ShowContextMenuButton", 6, VarType::Bool, &ShowMenu);
        GetPutRef(d, "MaxIsInfinity", 7, VarType::Bool, &MaxInf);
        GetPutRef(d, "MinIsInfinity", 8, VarType::Bool, &MinInf);
        GetPutRef(d, "Logarithmic", 9, VarType::Bool, &Log);
        d.members.push_back(Method("SetSmallMode", 10, {{"vbSmallMode", VarType::Bool}},
                                   [](CControl& c, std::span<VARIANT> args, VARIANT*) {
                                       C& k = static_cast<C&>(c);
                                       k.m_bSmallMode = args[0].boolVal == VARIANT_TRUE;
                                       k.m_nPointerRadius = k.m_bSmallMode ? 6 : 10;
                                       return S_OK;
                                   }));
        d.events = controls::ValueEvents();
        d.map = {
            DataRef("Min", VarType::I4, 4, &Min),
            DataRef("Max", VarType::I4, 4, &Max),
            DataRef("Position", VarType::I4, 4, &Position),
            DataRef("Exponent", VarType::I2, 2, &Exponent),
            DataRef("Logarithmic", VarType::Bool, 4, &Log),
            DataRef("MinIsInfinity", VarType::Bool, 4, &MinInf),
            DataRef("MaxIsInfinity", VarType::Bool, 4, &MaxInf),
            DispatchEntry("UnitName", VarType::String, 1),
        };
        d.create = com::CreateObject<CKnobCtrl>;
        return d;
    }();
    return desc;
}

bool CKnobCtrl::PositionAt(ui::Point at, long& position) {
    const int bodyHeight = m_bSmallMode ? 29 : 47;
    m_ptCenter = {Width() / 2, bodyHeight / 2};
    auto f = KnobFractionAt(at.x - m_ptCenter.x, at.y - m_ptCenter.y);
    if (!f)
        return false;
    position = m_value.PositionFor(*f);
    return true;
}

void CKnobCtrl::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    canvas.FillRect(r, controls::kBackground);
    CAlphaBitmap body = skin::Load(m_bSmallMode ? (m_bFocus ? 250 : 251) : (m_bFocus ? 210 : 211));
    m_ptCenter = {(r.left + r.right) / 2, r.top + body.GetHeight() / 2};
    body.DrawTransparent(p, m_ptCenter.x - body.GetWidth() / 2, m_ptCenter.y - body.GetHeight() / 2, skin::kMagenta);
    CAlphaBitmap dot = skin::Load(m_bFocus ? 219 : 220);
    ui::Point off = KnobPointerOffset(m_value.Fraction(m_value.position), m_nPointerRadius);
    dot.DrawTransparent(p, m_ptCenter.x + off.x - dot.GetWidth() / 2, m_ptCenter.y + off.y - dot.GetHeight() / 2,
                        skin::kMagenta);
    m_rcValueText = KnobTextBox(r, body.GetHeight());
    p.setFont(m_font);
    ui::Rect text = m_rcValueText;
    canvas.DrawText(QString::fromStdString(m_value.Text(m_value.position, true)), text,
                    ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_NOCLIP, Qt::white);
}
