// Hands the multitrack view's mouse gestures to its handlers (crop first, then clip) and ends a
// gesture whose button-up never arrives as if the button were released at the last point, so
// the change it opened is always committed.
#pragma once

#include "multitrack/GadgetHandlers.h"

#include <memory>
#include <vector>

namespace controls::multitrack {

class GestureRouter {
public:
    explicit GestureRouter(MultitrackView& view) : view_(view) {}

    // New handlers for the view's timeline (none without one).
    void Reset();
    void MouseDown(Point p, unsigned keys);
    void MouseMove(Point p, unsigned keys);
    void MouseUp(Point p, unsigned keys);
    // Capture lost, focus lost or hidden during a gesture: released at the last point.
    void Abandon();
    bool InGesture() const { return active_ != nullptr; }
    // The cursor of the first handler hit at p; the arrow otherwise.
    Qt::CursorShape CursorAt(Point p);

private:
    MultitrackView& view_;
    std::vector<std::unique_ptr<CGadgetHandler>> handlers_;
    CGadgetHandler* active_ = nullptr;
    Point last_;
    unsigned lastKeys_ = 0;
};

} // namespace controls::multitrack
