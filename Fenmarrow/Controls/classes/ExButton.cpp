// The picture button: description with the stock BackColor and Picture, mouse tracking and
// double-buffered painting of frame, bevel, picture and label.
#include "ExButton.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "art/SkinArt.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

using namespace ax;

CExButton::CExButton() : CControl(Class()) {}

namespace {

using C = CExButton;

// The three picture members: by-reference put, put (a copy), get.
void PictureRows(ClassDesc& d, const char* name, DISPID id, ComPtr<IPicture> C::*field, bool stock) {
    Member putRef{name, id, MemberKind::PutRef, VarType::Picture, {}, {}, nullptr};
    putRef.handler = [field, id, stock](CControl& c, std::span<VARIANT> args, VARIANT*) {
        ComPtr<IPicture> value;
        VariantToField(args[0], VarType::Picture, value);
        C& b = static_cast<C&>(c);
        if (stock)
            return c.StockPut(id, [&] { b.*field = value; });
        b.*field = value;
        return S_OK;
    };
    Member put{name, id, MemberKind::Put, VarType::Picture, {}, {}, nullptr};
    put.handler = [field, id, stock](CControl& c, std::span<VARIANT> args, VARIANT*) {
        ComPtr<IPicture> value, copy;
        VariantToField(args[0], VarType::Picture, value);
        HRESULT hr = CopyPicture(value.Get(), copy);
        if (FAILED(hr))
            return hr;
        C& b = static_cast<C&>(c);
        if (stock)
            return c.StockPut(id, [&] { b.*field = copy; });
        b.*field = copy;
        return S_OK;
    };
    d.members.push_back(std::move(putRef));
    d.members.push_back(std::move(put));
    d.members.push_back(PropGet(name, id, VarType::Picture, field));
}

struct ColourSet {
    QColor face, pressedFace, edge1, edge2, edge3, disabledText;
};
const ColourSet kSets[2] = {
    {{241, 234, 182}, {221, 214, 162}, {206, 177, 111}, {183, 147, 62}, {245, 241, 207}, {201, 194, 142}},
    {{99, 157, 194}, {93, 147, 181}, {72, 137, 176}, {60, 113, 145}, {200, 220, 232}, {72, 137, 176}},
};
const QColor kOutline(38, 80, 121);

// A pen line from a to b without its last point, as the platform draws lines.
void Line(ui::Canvas& c, ui::Point a, ui::Point b, const QColor& colour) {
    if (a.x == b.x) {
        const int y0 = b.y > a.y ? a.y : b.y + 1, y1 = b.y > a.y ? b.y : a.y + 1;
        c.FillRect({a.x, y0, a.x + 1, y1}, colour);
    } else if (a.y == b.y) {
        const int x0 = b.x > a.x ? a.x : b.x + 1, x1 = b.x > a.x ? b.x : a.x + 1;
        c.FillRect({x0, a.y, x1, a.y + 1}, colour);
    }
}

void Polyline(ui::Canvas& c, ui::Point a, ui::Point b, ui::Point e, const QColor& colour) {
    Line(c, a, b, colour);
    Line(c, b, e, colour);
}

} // namespace

const ClassDesc& CExButton::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CExButton";
        d.clsid = CLSID_ExButton;
        d.progId = "ZelmoControls.ExButton.1";
        d.dualName = "IExButton";
        d.dualIid = MakeGuid("0DDCA256-DB90-454E-9E32-DBBBBF281AE9");
        d.eventName = "_IExButtonEvents";
        d.eventIid = MakeGuid("91E59D86-5A80-4E1F-9CAC-A092793AE71F");
        Member backPut{"BackColor", DISPID_BACKCOLOR, MemberKind::Put, VarType::Color, {}, {}, nullptr};
        backPut.handler = [](CControl& c, std::span<VARIANT> args, VARIANT*) {
            C& b = static_cast<C&>(c);
            COLORREF v = args[0].ulVal;
            return c.StockPut(DISPID_BACKCOLOR, [&] { b.m_clrBackColor = v; });
        };
        d.members.push_back(std::move(backPut));
        d.members.push_back(PropGet("BackColor", DISPID_BACKCOLOR, VarType::Color, &C::m_clrBackColor));
        PictureRows(d, "Picture", DISPID_PICTURE, &C::m_pPicture, true);
        PictureRows(d, "NormalState", 11, &C::m_pNormalState, false);
        PictureRows(d, "HooverState", 12, &C::m_pHooverState, false);
        PictureRows(d, "PushedState", 13, &C::m_pPushedState, false);
        controls::GetPut(d, "LabelText", 10, VarType::String, &C::m_strLabelText);
        controls::GetPut(d, "Mode", 2, VarType::UI4, &C::m_nMode);
        controls::GetPut(d, "Enabled", 3, VarType::Bool, &C::m_bEnabled);
        controls::GetPut(d, "ColorSet", 4, VarType::I2, &C::m_nColorSet);
        d.events = {{"FireClick", kFireClick, {}, ""}};
        d.map = {
            DispatchEntry("BackColor", VarType::Color, DISPID_BACKCOLOR, CLSID_StockColorPage),
            DispatchEntry("Picture", VarType::Picture, DISPID_PICTURE, CLSID_StockPicturePage),
            DispatchEntry("NormalState", VarType::Picture, 11, CLSID_StockPicturePage),
            DispatchEntry("HooverState", VarType::Picture, 12, CLSID_StockPicturePage),
            DispatchEntry("PushedState", VarType::Picture, 13, CLSID_StockPicturePage),
            DispatchEntry("LabelText", VarType::String, 10),
            Data("Mode", VarType::UI4, 4, &C::m_nMode),
            Data("Enabled", VarType::Bool, 2, &C::m_bEnabled),
            Data("ColorSet", VarType::I2, 2, &C::m_nColorSet),
        };
        d.create = com::CreateObject<CExButton>;
        return d;
    }();
    return desc;
}

void CExButton::OnStockChanged(DISPID id) {
    if (id == DISPID_PICTURE)
        m_bitmap.LoadFromPicture(m_pPicture.Get());
}

void CExButton::Mouse(const MouseEvent& e) {
    if (!m_bEnabled)
        return;
    const bool inside = e.at.x >= 0 && e.at.x <= Width() && e.at.y >= 0 && e.at.y <= Height();
    switch (e.action) {
    case MouseAction::LeftDown:
        m_bPressed = m_bTracking = true;
        RequestRedraw();
        if (Host())
            Host()->SetCapture(true);
        break;
    case MouseAction::Move:
        if (m_bTracking && m_bPressed != inside) {
            m_bPressed = inside;
            RequestRedraw();
        }
        break;
    case MouseAction::LeftUp:
        m_bPressed = m_bTracking = false;
        RequestRedraw();
        if (Host())
            Host()->SetCapture(false);
        if (inside)
            Fire(kFireClick);
        break;
    default:
        break;
    }
}

void CExButton::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    if (m_nMode == 2) {
        canvas.FillRect(r, QColor(int(m_clrBackColor & 0xFF), int(m_clrBackColor >> 8 & 0xFF),
                                  int(m_clrBackColor >> 16 & 0xFF)));
        m_bitmap.LoadFromPicture((m_bPressed ? m_pPushedState : m_pNormalState).Get());
        m_bitmap.DrawTransparent(p, 0, 0, skin::kMagenta);
        return;
    }
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const bool framed = m_nColorSet == 0 || m_nColorSet == 1;
    if (framed) {
        const ColourSet& s = kSets[m_nColorSet];
        canvas.FillRect({L + 2, T + 2, R - 2, B - 2}, m_bPressed ? s.pressedFace : s.face);
        canvas.FrameRect(r, kOutline);
        Line(canvas, {L, T + 1}, {L, B - 1}, kOutline);
        Line(canvas, {L + 1, T}, {R - 1, T}, kOutline);
        Line(canvas, {R, T + 1}, {R, B - 1}, kOutline);
        Line(canvas, {L + 1, B}, {R - 1, B}, kOutline);
        auto TL = [&](const QColor& c, int a, int b) {
            Polyline(canvas, {L + a, B - b}, {L + a, T + a}, {R - a, T + a}, c);
        };
        auto BR = [&](const QColor& c, int a, int b) {
            Polyline(canvas, {L + a, B - b}, {R - b, B - b}, {R - b, T + a}, c);
        };
        if (!m_bPressed) {
            TL(Qt::white, 1, 2), TL(s.edge3, 2, 3), BR(s.edge1, 2, 3), BR(s.edge2, 1, 2);
        } else {
            BR(s.edge3, 1, 2), TL(s.edge1, 2, 3), TL(s.edge2, 1, 2);
        }
    }
    m_bitmap.LoadFromPicture(m_pPicture.Get());
    const int pw = m_bitmap.GetWidth(), ph = m_bitmap.GetHeight();
    ui::Rect label;
    ui::Point at{L, T};
    unsigned flags = ui::DT_SINGLELINE | ui::DT_NOPREFIX;
    bool showLabel = true;
    if (m_nMode == 0) {
        label = {L + pw + 30, T + 3, R - 3, B};
        flags |= ui::DT_VCENTER | ui::DT_LEFT;
        at = {L + 15, T + (r.Height() - ph) / 2};
    } else if (m_nMode == 1) {
        label = {L + 3, B - 30, R - 3, B - 15};
        flags |= ui::DT_BOTTOM | ui::DT_CENTER;
        at = {L + (r.Width() - pw) / 2, T + (r.Height() - ph - 15) / 2};
    } else {
        showLabel = false;
    }
    if (m_bPressed) {
        label = label.Offset(1, 1);
        at = {at.x + 1, at.y + 1};
    }
    if (pw > 0)
        m_bitmap.DrawTransparent(p, at.x, at.y, skin::kMagenta);
    if (showLabel && !m_strLabelText.empty()) {
        p.setFont(controls::ArialFont(14));
        QColor colour = m_bEnabled ? QColor(Qt::black) : (framed ? kSets[m_nColorSet].disabledText : QColor(Qt::black));
        canvas.DrawText(QString::fromStdString(m_strLabelText), label, flags, colour);
    }
}
