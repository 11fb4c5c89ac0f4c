// The time ruler: its description (members, map) and its painting straight into the target.
#include "TimeLineCtrl.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "logic/RulerLayout.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

using namespace ax;

CTimeLineCtrl::CTimeLineCtrl() : CControl(Class()) {}

const ClassDesc& CTimeLineCtrl::Class() {
    static const ClassDesc desc = [] {
        using C = CTimeLineCtrl;
        ClassDesc d;
        d.className = "CTimeLineCtrl";
        d.clsid = CLSID_TimeLineCtrl;
        d.progId = "ZelmoControls.TimeLineCtrl.1";
        d.dualName = "ITimeLineCtrl";
        d.dualIid = MakeGuid("FF72F0EA-978B-4FF9-8408-34B6A2B0F685");
        controls::GetPut(d, "Begin", 1, VarType::I8, &C::m_nBegin);
        controls::GetPut(d, "End", 2, VarType::I8, &C::m_nEnd);
        controls::GetPut(d, "Transparent", 3, VarType::Bool, &C::m_bTransparent);
        controls::GetPut(d, "UnitsPerSec", 4, VarType::I8, &C::m_nUnitsPerSec);
        controls::GetPut(d, "BeatsPerBar", 5, VarType::I2, &C::m_nBeatsPerBar);
        controls::GetPut(d, "UnitsPerBeat", 6, VarType::I8, &C::m_nUnitsPerBeat);
        d.members[d.members.size() - 2].help = d.members.back().help = "property SamplesPerBeat";
        controls::GetPut(d, "Mode", 7, VarType::I2, &C::m_nMode);
        d.map = {
            Data("Begin", VarType::I8, 8, &C::m_nBegin),
            Data("End", VarType::I8, 8, &C::m_nEnd),
            Data("Transparent", VarType::Bool, 2, &C::m_bTransparent),
            Data("UnitsPerSec", VarType::I8, 8, &C::m_nUnitsPerSec),
            Data("BeatsPerBar", VarType::I2, 2, &C::m_nBeatsPerBar),
            Data("SamplesPerBeat", VarType::I2, 2, &C::m_nBeatsPerBar),
            Data("Mode", VarType::I2, 2, &C::m_nMode),
        };
        d.create = com::CreateObject<CTimeLineCtrl>;
        return d;
    }();
    return desc;
}

void CTimeLineCtrl::OnDraw(QPainter& p, const ui::Rect& r) {
    p.save();
    ui::Canvas canvas(p);
    if (!m_bTransparent)
        canvas.FillRect(r, controls::kBackground);
    RulerSettings s{m_nBegin, m_nEnd, m_nUnitsPerSec, m_nBeatsPerBar, m_nUnitsPerBeat, m_nMode};
    const auto ticks = RulerTicks(s, r.left, r.right);
    p.setFont(controls::ArialFont(13));
    p.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
    for (const auto& t : ticks) {
        ui::Rect text{t.x + 4, r.bottom - 16, r.right + 1000, r.bottom};
        canvas.DrawText(QString::fromStdString(t.label), text, ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOPREFIX,
                        controls::kLineColor);
        if (t.major)
            canvas.FillRect({t.x, r.bottom - 13, t.x + 1, r.bottom}, controls::kLineColor);
        for (int x : t.minor)
            canvas.FillRect({x, r.bottom - 4, x + 1, r.bottom}, controls::kLineColor);
    }
    p.restore();
}
