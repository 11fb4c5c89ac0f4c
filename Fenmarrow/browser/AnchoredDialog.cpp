// Anchors: stored edges and the placement after a resize.
#include "AnchoredDialog.h"

#include <QResizeEvent>
#include <QVariant>

namespace fenmarrow {
namespace {
constexpr const char* kIdProperty = "controlId";
}

CAnchorInfo MakeAnchor(int id, int flags, const QRect& control, int w, int h) {
    const int l = control.x(), t = control.y(), r = control.x() + control.width(), b = control.y() + control.height();
    CAnchorInfo a;
    a.id = id;
    a.flags = flags;
    a.left = (flags & kAnchorLeft) ? l : l - w;
    a.top = (flags & kAnchorTop) ? t : t - h;
    a.right = (flags & kAnchorRight) ? r - w : r;
    a.bottom = (flags & kAnchorBottom) ? b - h : b;
    return a;
}

QRect PlaceAnchor(const CAnchorInfo& a, int w, int h) {
    const int l = a.left < 0 ? a.left + w : a.left;
    const int t = a.top < 0 ? a.top + h : a.top;
    const int r = a.right < 0 ? a.right + w : a.right;
    const int b = a.bottom < 0 ? a.bottom + h : a.bottom;
    return QRect(l, t, r - l, b - t);
}

CAnchoredDialog::CAnchoredDialog(QWidget* parent) : QWidget(parent) {}

void CAnchoredDialog::SetControlId(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
}

QWidget* CAnchoredDialog::Control(int id) const {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->property(kIdProperty).toInt() == id)
            return child;
    return nullptr;
}

void CAnchoredDialog::AddAnchor(int id, int flags) {
    QWidget* control = Control(id);
    if (!control)
        return;
    anchors_.push_back(MakeAnchor(id, flags, control->geometry(), width(), height()));
}

void CAnchoredDialog::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RepositionControls();
}

void CAnchoredDialog::RepositionControls() {
    for (const CAnchorInfo& a : anchors_)
        if (QWidget* control = Control(a.id))
            control->setGeometry(PlaceAnchor(a, width(), height()));
}

} // namespace fenmarrow
