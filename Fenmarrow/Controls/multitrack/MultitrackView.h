// The multitrack view's state and geometry without widgets: the visible time range over a
// scrollable extent, the cursor, the rows of the attached timeline's tracks, the time <-> pixel
// mapping over the track area, zoom, the scroll-bar arithmetic and the clip selection. The
// control and the gesture handlers work through this class; tests drive it directly.
#pragma once

#include "Ravelin/Section.h"
#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <functional>
#include <vector>

namespace controls::multitrack {

// Left, top, right, bottom in client pixels (right and bottom exclusive).
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The platform's scroll-bar notification codes.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// What a scroll bar shows: the platform's SCROLLINFO range, page and position.
struct ScrollInfo {
    long long min = 0, max = 0, page = 0, pos = 0;
};

// Scroll-bar widths: the platform's default metrics, the same whatever the style.
inline constexpr int kScrollBarWidth = 17;
// Time units of one horizontal scroll-bar step (10 ms).
inline constexpr long long kScrollUnit = 100'000;

// The track's clip handles in track order.
std::vector<ULONGLONG> ClipHandles(ITimelineTrack* track);

class MultitrackView {
public:
    MultitrackView();
    virtual ~MultitrackView() = default;

    // Called for every repaint the view asks for, and with the view at the end of each scroll
    // update (the control fires ViewSecChanged from it).
    std::function<void()> onRepaint;
    std::function<void(LONGLONG, LONGLONG)> onViewChanged;

    void SetTimeline(ITimeline* timeline);
    ITimeline* Timeline() const { return timeline_.Get(); }

    // Track area = client rectangle less the two scroll bars.
    void SetClientSize(int width, int height);
    const Area& TrackArea() const { return area_; }

    LONGLONG TimeToX(LONGLONG t) const;
    LONGLONG XToTime(LONGLONG x) const;

    long TrackCount() const;
    long TrackHeight(long track) const;
    ComPtr<ITimelineTrack> Track(long track) const;
    // Top pixel of a track's row (tracks above the first visible one lie above the area).
    int TrackTop(long track) const;
    // 0 above the area or without timeline; the row containing y; the last track below the rows.
    long TrackAt(int y) const;
    // Sum of the heights of the tracks above the first visible one.
    long ScrollOffset() const;

    const CSection& View() const { return view_; }
    LONGLONG Extent() const { return extent_; }
    LONGLONG Cursor() const { return cursor_; }
    bool CursorShown() const { return cursorShown_; }
    long SelectedTrack() const { return selectedTrack_; }
    long FirstVisibleTrack() const { return firstVisible_; }

    void PutViewBegin(LONGLONG begin);
    void PutViewEnd(LONGLONG end);
    // Shows the cursor and scrolls the view so that it contains the cursor.
    void PutCursorPos(LONGLONG t);
    // Sets the cursor without moving the view.
    void SetCursorDirect(LONGLONG t);
    void PutSelectedTrack(long track);
    void SetExtent(LONGLONG extent) { extent_ = extent; }
    void ToggleCursorShown() { cursorShown_ = !cursorShown_; }
    void ShowCursor() { cursorShown_ = true; }

    // S_FALSE without change below 100 units.
    HRESULT ZoomIn();
    HRESULT ZoomOut();
    // Moves the view by delta within [0, extent]; the delta actually applied.
    LONGLONG ScrollBy(LONGLONG delta);
    void HScroll(int code, long long trackPos);
    // Clamps to the tracks, updates and announces the scroll to the timeline's sinks.
    void VScroll(int code, long long trackPos);
    // Fits the view into the extent, repaints and announces the view.
    void ScrollUpdate();
    ScrollInfo HorizontalInfo() const;
    ScrollInfo VerticalInfo() const;

    // On CORENOTIFY_CHANGED: the extent grows to 1.1 times the project end.
    void OnProjectChanged();
    LONGLONG ProjectEnd() const;

    std::vector<ULONGLONG>& Selection() { return selection_; }
    const std::vector<ULONGLONG>& Selection() const { return selection_; }
    bool IsSelected(ULONGLONG handle) const;
    // Removes the selected clips inside one undoable change and empties the selection.
    void DeleteSelected();

    void Repaint() const {
        if (onRepaint)
            onRepaint();
    }

private:
    ComPtr<ITimeline> timeline_;
    Area area_;
    CSection view_{0, 150'000'000};
    LONGLONG extent_ = 300'000'000;
    LONGLONG cursor_ = 0;
    bool cursorShown_ = true;
    long selectedTrack_ = 0;
    long firstVisible_ = 0;
    std::vector<ULONGLONG> selection_;
};

} // namespace controls::multitrack
