// The crop and clip gesture handlers of the multitrack view (see GadgetHandlers.h).
#include "multitrack/GadgetHandlers.h"

#include "core/Automation.h"

#include <algorithm>
#include <cstdlib>

namespace controls::multitrack {

namespace {

// Runs f(track index, track, row top, row height) for each row from the first visible track.
template <typename F> void ForRowAt(const MultitrackView& view, int y, F f) {
    long top = view.TrackArea().top;
    const long n = view.TrackCount();
    for (long i = std::max(0L, view.FirstVisibleTrack()); i < n; ++i) {
        const long h = view.TrackHeight(i);
        if (y >= top && y < top + h) {
            f(i, view.Track(i), top, h);
            return;
        }
        top += h;
    }
}

struct Bounds {
    LONGLONG begin = 0, end = 0;
};

Bounds ClipBounds(ITimelineTrack* track, ULONGLONG handle) {
    Bounds b;
    track->GetClipBounds(handle, &b.begin, &b.end);
    return b;
}

} // namespace

// ---- Clip handler -------------------------------------------------------------------------

CClipHandler::Hit CClipHandler::ClipHit(Point p) const {
    Hit result;
    ForRowAt(view_, p.y, [&](long index, const ComPtr<ITimelineTrack>& track, long top, long) {
        if (!track)
            return;
        const auto handles = ClipHandles(track.Get());
        for (size_t k = 0; k < handles.size(); ++k) {
            const Bounds b = ClipBounds(track.Get(), handles[k]);
            if (view_.TimeToX(b.begin) > p.x || p.x > view_.TimeToX(b.end))
                continue;
            result.hit = true;
            result.track = index;
            result.handle = handles[k];
            track->GetClipSource(handles[k], result.source.GetAddressOf());
            VARIANT_BOOL transitions = VARIANT_FALSE;
            if (result.source)
                result.source->SupportsTransitions(&transitions);
            if (transitions != VARIANT_FALSE && k + 1 < handles.size() && p.y <= top + kClipBand) {
                const LONGLONG nextX = view_.TimeToX(ClipBounds(track.Get(), handles[k + 1]).begin);
                result.inBand = nextX < p.x && p.x < nextX + 24;
            }
            return;
        }
    });
    return result;
}

bool CClipHandler::HitTest(Point p) {
    const Hit hit = ClipHit(p);
    inBand_ = hit.inBand;
    return hit.hit;
}

bool CClipHandler::OnMouseDown(Point p, unsigned keys) {
    const Hit hit = ClipHit(p);
    inBand_ = hit.inBand;
    if (!hit.hit || !timeline_)
        return false;
    handle_ = hit.handle;
    track_ = hit.track;
    if (hit.inBand) {
        timeline_->SendCoreNotification(CORENOTIFY_TRANSITION_REQUEST, hit.source.Get());
        return false;
    }
    view_.PutCursorPos(view_.XToTime(p.x));
    view_.PutSelectedTrack(view_.TrackAt(p.y));
    auto& selection = view_.Selection();
    if (view_.IsSelected(handle_)) {
        newlySelected_ = false;
    } else {
        if ((keys & (kKeyShift | kKeyControl)) == 0)
            selection.clear();
        selection.push_back(handle_);
        newlySelected_ = true;
    }
    moved_ = false;
    auto track = view_.Track(track_);
    grabX_ = static_cast<int>(p.x - view_.TimeToX(ClipBounds(track.Get(), handle_).begin));
    grabY_ = p.y - view_.TrackTop(track_);
    view_.Repaint();
    changeOpen_ = SUCCEEDED(timeline_->InitChange(VARIANT_TRUE, core::Bstr::FromUtf8("Clips moved")));
    return true;
}

bool CClipHandler::OnMouseMove(Point p, unsigned) {
    auto anchorTrack = view_.Track(track_);
    if (!anchorTrack || !timeline_)
        return false;
    LONGLONG timeDelta = view_.XToTime(p.x - grabX_) - ClipBounds(anchorTrack.Get(), handle_).begin;
    long trackDelta = view_.TrackAt(p.y) - track_;
    const auto& selection = view_.Selection();
    for (ULONGLONG h : selection) {
        long i = -1;
        if (FAILED(timeline_->FindClip(h, &i)))
            continue;
        auto source = view_.Track(i);
        auto dest = view_.Track(i + trackDelta);
        if (!dest) {
            trackDelta = 0;
            continue;
        }
        const Bounds b = ClipBounds(source.Get(), h);
        dest->CheckMove(source.Get(), h, b.begin, b.end, &timeDelta, &trackDelta);
    }
    for (ULONGLONG h : selection) {
        long i = -1;
        if (FAILED(timeline_->FindClip(h, &i)))
            continue;
        auto source = view_.Track(i);
        if (auto dest = view_.Track(i + trackDelta))
            dest->MoveClip(source.Get(), timeDelta, h);
    }
    track_ += trackDelta;
    view_.Repaint();
    moved_ = true;
    return true;
}

void CClipHandler::OnMouseUp(Point, unsigned keys) {
    if (!moved_ && (keys & kKeyControl) && !newlySelected_) {
        auto& selection = view_.Selection();
        selection.erase(std::remove(selection.begin(), selection.end(), handle_), selection.end());
    }
    if (changeOpen_ && timeline_)
        timeline_->CommitChange();
    changeOpen_ = false;
    view_.Repaint();
}

// ---- Crop handler -------------------------------------------------------------------------

CCropHandler::Hit CCropHandler::EdgeHit(Point p) const {
    Hit result;
    ForRowAt(view_, p.y, [&](long index, const ComPtr<ITimelineTrack>& track, long top, long) {
        if (!track || p.y < top + kClipBand)
            return;
        for (ULONGLONG h : ClipHandles(track.Get())) {
            const Bounds b = ClipBounds(track.Get(), h);
            const bool left = std::llabs(p.x - view_.TimeToX(b.begin)) <= 5;
            if (left || std::llabs(p.x - view_.TimeToX(b.end)) <= 5) {
                result = Hit{true, left, index, h};
                return;
            }
        }
    });
    return result;
}

bool CCropHandler::HitTest(Point p) { return EdgeHit(p).hit; }

bool CCropHandler::OnMouseDown(Point p, unsigned) {
    const Hit hit = EdgeHit(p);
    if (!hit.hit || !timeline_)
        return false;
    handle_ = hit.handle;
    track_ = hit.track;
    left_ = hit.left;
    changeOpen_ = SUCCEEDED(timeline_->InitChange(VARIANT_TRUE, core::Bstr::FromUtf8("Recortar")));
    return true;
}

bool CCropHandler::OnMouseMove(Point p, unsigned) {
    auto track = view_.Track(track_);
    if (!track)
        return false;
    LONGLONG b0 = 0, b1 = 0, c0 = 0, c1 = 0, duration = 0;
    if (FAILED(track->GetClipBounds(handle_, &b0, &b1)) || FAILED(track->GetClipCrop(handle_, &c0, &c1)))
        return false;
    ComPtr<ITimelineSource> source;
    if (FAILED(track->GetClipSource(handle_, source.GetAddressOf())) || !source ||
        FAILED(source->GetDuration(&duration)))
        duration = 0;
    const LONGLONG t = view_.XToTime(p.x);
    if (left_) {
        LONGLONG d = t - b0;
        if (d > c1 - c0)
            d = c1 - c0;
        else
            d = std::max(d, -c0);
        d = std::max(d, -b0);
        b0 += d;
        c0 += d;
    } else {
        LONGLONG d = t - b1;
        if (duration <= 0) {
            d = std::max(d, b0 - b1);
        } else {
            const LONGLONG room = duration - c0 - (b1 - b0);
            d = d > room ? room : std::max(d, b0 - b1);
        }
        b1 += d;
        c1 += d;
    }
    track->SetClipBounds(handle_, b0, b1);
    track->SetClipCrop(handle_, c0, c1);
    view_.Repaint();
    return true;
}

void CCropHandler::OnMouseUp(Point, unsigned) {
    if (changeOpen_ && timeline_)
        timeline_->CommitChange();
    changeOpen_ = false;
}

} // namespace controls::multitrack
