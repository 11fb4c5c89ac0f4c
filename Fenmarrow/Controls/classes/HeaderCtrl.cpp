// The header bar: description and painting straight into the target.
#include "HeaderCtrl.h"

#include "ControlPaint.h"
#include "com/Server.h"
#include "PropertyRows.h"
#include "art/SkinArt.h"

#include <QFontMetrics>
#include <QPainter>

using namespace ax;

CHeaderCtrl::CHeaderCtrl() : CControl(Class()) {}

const ClassDesc& CHeaderCtrl::Class() {
    static const ClassDesc desc = [] {
        using C = CHeaderCtrl;
        ClassDesc d;
        d.className = "CHeaderCtrl";
        d.clsid = CLSID_HeaderCtrl;
        d.progId = "ZelmoControls.HeaderCtrl.1";
        d.dualName = "IHeaderCtrl";
        d.dualIid = MakeGuid("B1980BFD-C718-48F2-9862-B7D266C049D9");
        d.eventName = "_IHeaderCtrlEvents";
        d.eventIid = MakeGuid("8B9A33F3-4185-4AC9-89A5-7BC7293B4701");
        controls::GetPut(d, "HeaderTitle", 1, VarType::String, &C::m_strHeaderTitle);
        d.events = {{"FireHelp", 1, {}, ""}, {"FireAbout", 2, {}, ""}};
        d.map = {DispatchEntry("HeaderTitle", VarType::String, 1)};
        d.create = com::CreateObject<CHeaderCtrl>;
        return d;
    }();
    return desc;
}

void CHeaderCtrl::OnDraw(QPainter& p, const ui::Rect& r) {
    p.save();
    CAlphaBitmap left = skin::Load(248), band = skin::Load(247);
    left.DrawOpaque(p, r.left, r.top);
    band.Stretch(r.Width() - left.GetWidth(), band.GetHeight());
    band.DrawOpaque(p, r.left + left.GetWidth(), r.top);
    if (!m_strHeaderTitle.empty()) {
        const QFont font = controls::ArialFont(18, true);
        p.setFont(font);
        p.setPen(QColor(44, 92, 141));
        const QString title = QString::fromStdString(m_strHeaderTitle);
        const int w = QFontMetrics(font).horizontalAdvance(title);
        p.drawText((r.left + r.right) / 2 - w / 2, r.top + 17, title);
    }
    p.restore();
}
