// Mouse delegation of the multitrack view (see GestureRouter.h).
#include "multitrack/GestureRouter.h"

namespace controls::multitrack {

void GestureRouter::Reset() {
    Abandon();
    handlers_.clear();
    if (!view_.Timeline())
        return;
    handlers_.push_back(std::make_unique<CCropHandler>(view_));
    handlers_.push_back(std::make_unique<CClipHandler>(view_));
}

void GestureRouter::MouseDown(Point p, unsigned keys) {
    Abandon();
    last_ = p;
    lastKeys_ = keys;
    for (auto& handler : handlers_) {
        if (!handler->HitTest(p))
            continue;
        if (handler->OnMouseDown(p, keys))
            active_ = handler.get();
        view_.Repaint();
        return;
    }
    view_.Selection().clear();
    view_.SetCursorDirect(view_.XToTime(p.x));
    view_.PutSelectedTrack(view_.TrackAt(p.y));
}

void GestureRouter::MouseMove(Point p, unsigned keys) {
    if (!active_)
        return;
    last_ = p;
    lastKeys_ = keys;
    active_->OnMouseMove(p, keys);
    view_.Repaint();
}

void GestureRouter::MouseUp(Point p, unsigned keys) {
    if (!active_)
        return;
    CGadgetHandler* handler = active_;
    active_ = nullptr;
    handler->OnMouseUp(p, keys);
}

void GestureRouter::Abandon() {
    if (active_)
        MouseUp(last_, lastKeys_);
}

Qt::CursorShape GestureRouter::CursorAt(Point p) {
    for (auto& handler : handlers_) {
        if (handler->HitTest(p))
            return handler->GetCursor();
    }
    return Qt::ArrowCursor;
}

} // namespace controls::multitrack
