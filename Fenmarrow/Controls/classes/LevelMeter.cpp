// The level meter: description and double-buffered painting of frame, zones and background.
#include "LevelMeter.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "art/SkinArt.h"
#include "logic/MeterLayout.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

#include <algorithm>

using namespace ax;

CLevelMeter::CLevelMeter() : CControl(Class()) {}

const ClassDesc& CLevelMeter::Class() {
    static const ClassDesc desc = [] {
        using C = CLevelMeter;
        ClassDesc d;
        d.className = "CLevelMeter";
        d.clsid = CLSID_LevelMeter;
        d.progId = "ZelmoControls.LevelMeter.1";
        d.dualName = "ILevelMeter";
        d.dualIid = MakeGuid("0C02F76D-FDEE-4E3A-8602-477EB3C9340C");
        // Position redraws only when the value changed.
        controls::GetPut<C, int32_t>(d, "Position", 1, VarType::I4, &C::m_nPosition,
                                     [](C& c, const int32_t& old) { return c.m_nPosition != old; });
        controls::GetPut(d, "GreenMax", 2, VarType::I4, &C::m_nGreenMax);
        controls::GetPut(d, "YellowMax", 3, VarType::I4, &C::m_nYellowMax);
        controls::GetPut(d, "RedMax", 4, VarType::I4, &C::m_nRedMax);
        controls::GetPut(d, "Horizontal", 5, VarType::Bool, &C::m_bHorizontal);
        controls::GetPut(d, "Min", 6, VarType::I4, &C::m_nMin);
        d.map = {
            Data("Position", VarType::I4, 4, &C::m_nPosition), Data("Min", VarType::I4, 4, &C::m_nMin),
            Data("GreenMax", VarType::I4, 4, &C::m_nGreenMax), Data("YellowMax", VarType::I4, 4, &C::m_nYellowMax),
            Data("RedMax", VarType::I4, 4, &C::m_nRedMax),     Data("Horizontal", VarType::Bool, 2, &C::m_bHorizontal),
        };
        d.create = com::CreateObject<CLevelMeter>;
        return d;
    }();
    return desc;
}

void CLevelMeter::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    const bool h = m_bHorizontal;
    // Frame: caps and a middle stretched between them, drawn transparent.
    const QColor key = skin::kMagenta;
    if (h) {
        CAlphaBitmap l = skin::Load(222), m = skin::Load(223), e = skin::Load(221);
        l.DrawTransparent(p, r.left, r.top, key);
        m.Stretch(r.Width() - l.GetWidth() - e.GetWidth() + 1, m.GetHeight());
        m.DrawTransparent(p, r.left + l.GetWidth(), r.top, key);
        e.DrawTransparent(p, r.right - e.GetWidth(), r.top, key);
    } else {
        CAlphaBitmap t = skin::Load(217), m = skin::Load(216), b = skin::Load(215);
        t.DrawTransparent(p, r.left, r.top, key);
        m.Stretch(m.GetWidth(), r.Height() - t.GetHeight() - b.GetHeight() + 1);
        m.DrawTransparent(p, r.left, r.top + t.GetHeight(), key);
        b.DrawTransparent(p, r.left, r.bottom - b.GetHeight() + 1, key);
    }
    // Zones: each bar stretched along the meter and drawn opaque.
    MeterSettings s{m_nPosition, m_nMin, m_nGreenMax, m_nYellowMax, m_nRedMax, h};
    static const int hbars[3] = {207, 209, 208}, vbars[3] = {214, 206, 218};
    for (const MeterBar& bar : MeterBars(s, r.left, r.top, r.right, r.bottom)) {
        CAlphaBitmap img = skin::Load(h ? hbars[bar.zone] : vbars[bar.zone]);
        // The bar bitmaps are the same slice along the meter, so only the part inside the bounds
        // is stretched (zones out of order can reach far beyond them).
        const int from = h ? bar.start : bar.endPixel;
        const int lo = std::max(from, h ? r.left : r.top);
        const int hi = std::min(from + bar.Length(), h ? r.right : r.bottom);
        if (hi <= lo)
            continue;
        if (h) {
            img.Stretch(hi - lo, img.GetHeight());
            img.DrawOpaque(p, lo, r.top);
        } else {
            img.Stretch(img.GetWidth(), hi - lo);
            img.DrawOpaque(p, r.left, lo);
        }
    }
    // The rest of the bounds.
    if (h)
        canvas.FillRect({r.left, 12, r.right, r.bottom}, controls::kBackground);
    else
        canvas.FillRect({12, r.top, r.right, r.bottom}, controls::kBackground);
}
