// The multitrack view's state, geometry and scroll arithmetic (see MultitrackView.h).
#include "multitrack/MultitrackView.h"

#include "core/Automation.h"

#include <algorithm>

namespace controls::multitrack {

MultitrackView::MultitrackView() = default;

void MultitrackView::SetTimeline(ITimeline* timeline) {
    timeline_ = timeline;
    selection_.clear();
}

void MultitrackView::SetClientSize(int width, int height) {
    area_ = Area{0, 0, std::max(0, width - kScrollBarWidth), std::max(0, height - kScrollBarWidth)};
}

LONGLONG MultitrackView::TimeToX(LONGLONG t) const {
    const LONGLONG length = view_.GetLength();
    if (length < 2)
        return area_.left;
    return area_.left + (t - view_.begin) * (area_.right - area_.left) / length;
}

LONGLONG MultitrackView::XToTime(LONGLONG x) const {
    const LONGLONG width = area_.right - area_.left;
    if (width <= 1)
        return view_.begin;
    return view_.begin + (x - area_.left) * view_.GetLength() / width;
}

long MultitrackView::TrackCount() const {
    long n = 0;
    if (!timeline_ || FAILED(timeline_->GetTrackCount(&n)))
        return 0;
    return std::max(0L, n);
}

ComPtr<ITimelineTrack> MultitrackView::Track(long track) const {
    ComPtr<ITimelineTrack> t;
    if (timeline_ && track >= 0 && track < TrackCount())
        timeline_->GetTrack(track, t.GetAddressOf());
    return t;
}

long MultitrackView::TrackHeight(long track) const {
    long h = 0;
    if (auto t = Track(track))
        t->GetHeight(&h);
    return std::max(0L, h);
}

int MultitrackView::TrackTop(long track) const {
    long y = area_.top;
    if (track >= firstVisible_) {
        for (long i = firstVisible_; i < track; ++i)
            y += TrackHeight(i);
    } else {
        for (long i = track; i < firstVisible_; ++i)
            y -= TrackHeight(i);
    }
    return static_cast<int>(y);
}

long MultitrackView::TrackAt(int y) const {
    const long n = TrackCount();
    if (y < area_.top || n == 0)
        return 0;
    long top = area_.top;
    for (long i = firstVisible_; i < n; ++i) {
        const long h = TrackHeight(i);
        if (y >= top && y < top + h)
            return i;
        top += h;
    }
    return n - 1;
}

long MultitrackView::ScrollOffset() const {
    long sum = 0;
    for (long i = 0; i < std::min(firstVisible_, TrackCount()); ++i)
        sum += TrackHeight(i);
    return sum;
}

void MultitrackView::PutViewBegin(LONGLONG begin) {
    view_.begin = begin;
    ScrollUpdate();
}

void MultitrackView::PutViewEnd(LONGLONG end) {
    view_.end = end;
    ScrollUpdate();
}

void MultitrackView::PutCursorPos(LONGLONG t) {
    cursorShown_ = true;
    cursor_ = t;
    Repaint();
    if (t < view_.begin)
        ScrollBy(t - view_.begin);
    else if (t > view_.end)
        ScrollBy(t - view_.end);
}

void MultitrackView::SetCursorDirect(LONGLONG t) { cursor_ = t; }

void MultitrackView::PutSelectedTrack(long track) {
    selectedTrack_ = track;
    Repaint();
}

HRESULT MultitrackView::ZoomIn() {
    const LONGLONG length = view_.GetLength();
    if (length < 100)
        return S_FALSE;
    view_ = CSection(cursor_ - length / 4, cursor_ + length / 4);
    Repaint();
    ScrollUpdate();
    return S_OK;
}

HRESULT MultitrackView::ZoomOut() {
    const LONGLONG side = view_.GetLength() / 2 + 1;
    view_ = CSection(view_.begin - side, view_.end + side);
    view_.FitInto(CSection(0, extent_));
    Repaint();
    ScrollUpdate();
    return S_OK;
}

LONGLONG MultitrackView::ScrollBy(LONGLONG delta) {
    const LONGLONG before = view_.begin;
    view_ = CSection(view_.begin + delta, view_.end + delta);
    view_.FitInto(CSection(0, extent_));
    if (view_.begin != before)
        ScrollUpdate();
    Repaint();
    return view_.begin - before;
}

void MultitrackView::HScroll(int code, long long trackPos) {
    const CSection before = view_;
    const LONGLONG length = view_.GetLength();
    const LONGLONG step = std::max<LONGLONG>(length / 80, 1);
    auto moveBy = [&](LONGLONG d) { view_ = CSection(view_.begin + d, view_.end + d); };
    switch (code) {
    case SB_LINELEFT: moveBy(-step); break;
    case SB_LINERIGHT: moveBy(step); break;
    case SB_PAGELEFT: moveBy(-length); break;
    case SB_PAGERIGHT: moveBy(length); break;
    case SB_LEFT: view_ = CSection(0, length); break;
    case SB_RIGHT: view_ = CSection(extent_ - length, extent_); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: view_ = CSection(trackPos * kScrollUnit, trackPos * kScrollUnit + length); break;
    default: break;
    }
    if (view_.IsDifferent(before))
        ScrollUpdate();
}

void MultitrackView::VScroll(int code, long long trackPos) {
    const long n = TrackCount();
    long long first = firstVisible_;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= 5; break;
    case SB_PAGEDOWN: first += 5; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = n - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = trackPos; break;
    default: break;
    }
    firstVisible_ = n == 0 ? 0 : static_cast<long>(std::clamp<long long>(first, 0, n - 1));
    ScrollUpdate();
    if (timeline_)
        timeline_->SendCoreNotification(CORENOTIFY_TRACKS_SCROLLED, nullptr);
}

void MultitrackView::ScrollUpdate() {
    view_.FitInto(CSection(0, extent_));
    Repaint();
    if (onViewChanged)
        onViewChanged(view_.begin, view_.end);
}

ScrollInfo MultitrackView::HorizontalInfo() const {
    return ScrollInfo{0, extent_ / kScrollUnit, view_.GetLength() / kScrollUnit, view_.begin / kScrollUnit};
}

ScrollInfo MultitrackView::VerticalInfo() const {
    return ScrollInfo{0, TrackCount() - 1, 1, firstVisible_};
}

std::vector<ULONGLONG> ClipHandles(ITimelineTrack* track) {
    std::vector<ULONGLONG> handles;
    ULONGLONG h = 0;
    if (!track || FAILED(track->GetFirstHandle(&h)))
        return handles;
    while (h != 0) {
        handles.push_back(h);
        if (track->GetNextHandle(&h) != S_OK)
            break;
    }
    return handles;
}

LONGLONG MultitrackView::ProjectEnd() const {
    LONGLONG end = 0;
    const long n = TrackCount();
    for (long i = 0; i < n; ++i) {
        auto track = Track(i);
        for (ULONGLONG h : ClipHandles(track.Get())) {
            LONGLONG b = 0, e = 0;
            if (SUCCEEDED(track->GetClipBounds(h, &b, &e)))
                end = std::max(end, e);
        }
    }
    return end;
}

void MultitrackView::OnProjectChanged() {
    // 1.1 as the platform's single-precision constant.
    const double grown = static_cast<double>(ProjectEnd()) * static_cast<double>(1.1f);
    extent_ = std::max(extent_, static_cast<LONGLONG>(grown));
    Repaint();
    ScrollUpdate();
}

bool MultitrackView::IsSelected(ULONGLONG handle) const {
    return std::find(selection_.begin(), selection_.end(), handle) != selection_.end();
}

void MultitrackView::DeleteSelected() {
    if (!timeline_ || selection_.empty())
        return;
    const bool opened = SUCCEEDED(timeline_->InitChange(VARIANT_TRUE, core::Bstr::FromUtf8("Eliminar")));
    for (ULONGLONG handle : selection_) {
        long index = -1;
        if (FAILED(timeline_->FindClip(handle, &index)))
            continue;
        if (auto track = Track(index))
            track->RemoveClip(handle);
    }
    selection_.clear();
    if (opened)
        timeline_->CommitChange();
    Repaint();
}

} // namespace controls::multitrack
