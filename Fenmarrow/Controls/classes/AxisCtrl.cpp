// The scale: description (Duplicates kept at least 1) and painting straight into the target.
#include "AxisCtrl.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "logic/ScaleLayout.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

using namespace ax;

CAxisCtrl::CAxisCtrl() : CControl(Class()) {}

const ClassDesc& CAxisCtrl::Class() {
    static const ClassDesc desc = [] {
        using C = CAxisCtrl;
        ClassDesc d;
        d.className = "CAxisCtrl";
        d.clsid = CLSID_AxisCtrl;
        d.progId = "ZelmoControls.AxisCtrl.1";
        d.dualName = "IAxisCtrl";
        d.dualIid = MakeGuid("E0464989-7965-438E-A4C6-A9CCC4BA51EB");
        controls::GetPut(d, "Label", 1, VarType::String, &C::m_strLabel);
        controls::GetPut(d, "Begin", 3, VarType::I4, &C::m_nBegin);
        controls::GetPut(d, "End", 5, VarType::I4, &C::m_nEnd);
        controls::GetPut(d, "Horizontal", 6, VarType::Bool, &C::m_bHorizontal);
        controls::GetPut(d, "Transparent", 7, VarType::Bool, &C::m_bTransparent);
        controls::GetPut(d, "LeftMargin", 8, VarType::I2, &C::m_nLeftMargin);
        controls::GetPut(d, "TopMargin", 9, VarType::I2, &C::m_nTopMargin);
        controls::GetPut(d, "RightMargin", 10, VarType::I2, &C::m_nRightMargin);
        controls::GetPut(d, "BottomMargin", 11, VarType::I2, &C::m_nBottomMargin);
        controls::GetPut(d, "Logarithmic", 12, VarType::Bool, &C::m_bLogarithmic);
        controls::GetPut<C, int16_t>(d, "Duplicates", 13, VarType::I2, &C::m_nDuplicates, [](C& c, const int16_t&) {
            if (c.m_nDuplicates <= 0)
                c.m_nDuplicates = 1;
            return true;
        });
        controls::GetPut(d, "SpaceBetweenDuplicates", 14, VarType::I2, &C::m_nSpaceBetweenDuplicates);
        MapEntry duplicates = Data("Duplicates", VarType::I4, 4, &C::m_nDuplicates, true);
        duplicates.write = [](CControl& c, int64_t v) { static_cast<C&>(c).m_nDuplicates = int16_t(v < 1 ? 1 : v); };
        d.map = {
            Data("Begin", VarType::I4, 4, &C::m_nBegin),
            Data("End", VarType::I4, 4, &C::m_nEnd),
            Data("Horizontal", VarType::Bool, 4, &C::m_bHorizontal),
            Data("Transparent", VarType::Bool, 4, &C::m_bTransparent),
            Data("LeftMargin", VarType::I2, 2, &C::m_nLeftMargin),
            Data("RightMargin", VarType::I2, 2, &C::m_nRightMargin),
            Data("TopMargin", VarType::I2, 2, &C::m_nTopMargin),
            Data("BottomMargin", VarType::I2, 2, &C::m_nBottomMargin),
            DispatchEntry("Label", VarType::String, 1),
            Data("Logarithmic", VarType::Bool, 4, &C::m_bLogarithmic),
            duplicates,
            Data("SpaceBetweenDuplicates", VarType::I4, 4, &C::m_nSpaceBetweenDuplicates, true),
        };
        d.create = com::CreateObject<CAxisCtrl>;
        return d;
    }();
    return desc;
}

void CAxisCtrl::OnDraw(QPainter& p, const ui::Rect& r) {
    p.save();
    ui::Canvas canvas(p);
    if (!m_bTransparent)
        canvas.FillRect(r, controls::kBackground);
    const int x = r.left + m_nLeftMargin, y = r.top + m_nTopMargin;
    const int w = r.Width() - m_nLeftMargin - m_nRightMargin, h = r.Height() - m_nTopMargin - m_nBottomMargin;
    const QFont font = controls::ArialFont(13);
    p.setFont(font);
    if (!m_strLabel.empty()) {
        const QString label = QString::fromStdString(m_strLabel);
        if (m_bHorizontal) {
            ui::Rect lr{x, y, x + w, y + h};
            canvas.DrawText(label, lr, ui::DT_CENTER | ui::DT_BOTTOM | ui::DT_SINGLELINE | ui::DT_NOCLIP,
                            controls::kLineColor);
        } else {
            p.save();
            p.setFont(controls::ArialFont(12));
            p.translate(x, y + h / 2);
            p.rotate(-90);
            ui::Rect lr{-200, -10, 200, 10};
            canvas.DrawText(label, lr, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOCLIP,
                            controls::kLineColor);
            p.restore();
        }
    }
    const int n = m_nDuplicates < 1 ? 1 : m_nDuplicates, s = m_nSpaceBetweenDuplicates;
    for (int i = 0; i < n; ++i) {
        int cx = x, cy = y, cw = w, ch = h;
        if (m_bHorizontal) {
            cw = (w + s) / n - s;
            cx = x + i * (cw + s);
        } else {
            ch = (h + s) / n - s;
            cy = y + i * (ch + s);
        }
        // Copies advancing past the far edge are not visible, nor are the ones after them.
        const int advance = m_bHorizontal ? cw + s : ch + s;
        if (advance > 0 && (m_bHorizontal ? cx >= r.right : cy >= r.bottom))
            break;
        // A tick and its label (never wider than 200 or higher than 20 pixels) far outside the
        // bounds leave no pixel in them.
        const int clipFrom = m_bHorizontal ? r.left - 200 : r.top - 20;
        const int clipTo = m_bHorizontal ? r.right + 200 : r.bottom + 20;
        for (const ScaleTick& t :
             ScaleTicks(m_nBegin, m_nEnd, m_bHorizontal, m_bLogarithmic, cx, cy, cw, ch, clipFrom, clipTo)) {
            const QString text = QString::fromStdString(t.label);
            if (m_bHorizontal) {
                canvas.FillRect({t.pos, cy, t.pos + 1, cy + 6}, controls::kLineColor);
                ui::Rect tr{t.pos - 100, cy + 6, t.pos + 100, cy + 6 + 20};
                canvas.DrawText(text, tr, ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_NOCLIP, controls::kLineColor);
            } else {
                canvas.FillRect({cx + cw - 6 + 1, t.pos, cx + cw + 1, t.pos + 1}, controls::kLineColor);
                QFontMetrics fm(font);
                p.setPen(controls::kLineColor);
                p.drawText(cx + cw - 6 - fm.horizontalAdvance(text), t.pos + 4, text);
            }
        }
    }
    p.restore();
}
