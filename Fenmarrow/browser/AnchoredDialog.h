// CAnchoredDialog: a child dialog that keeps chosen child controls at fixed distances from chosen
// edges of its client area when it is resized. Each anchor is a CAnchorInfo record: the control's
// edges, each either a coordinate from the left or top (0 or more) or, for an edge that follows
// the far side, an offset (negative) from the right or bottom. Controls are found by the control
// identifier a derived class gives them (SetControlId); a missing control is ignored.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

namespace fenmarrow {

enum : int { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };

struct CAnchorInfo {
    int id = 0;
    int flags = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The record of a control at `control` (right and bottom exclusive: x + width, y + height) in a
// client area of w x h.
CAnchorInfo MakeAnchor(int id, int flags, const QRect& control, int w, int h);
// Where the control goes in a client area of w x h.
QRect PlaceAnchor(const CAnchorInfo& anchor, int w, int h);

class CAnchoredDialog : public QWidget {
public:
    explicit CAnchoredDialog(QWidget* parent);

    void AddAnchor(int id, int flags);
    const std::vector<CAnchorInfo>& Anchors() const { return anchors_; }
    // The child control of that identifier, or null.
    QWidget* Control(int id) const;

protected:
    static void SetControlId(QWidget* control, int id);
    void resizeEvent(QResizeEvent* e) override;
    void RepositionControls();

private:
    std::vector<CAnchorInfo> anchors_;
};

} // namespace fenmarrow
