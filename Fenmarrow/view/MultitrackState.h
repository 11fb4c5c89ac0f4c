// What the editing commands ask of the multitrack control: the selected track, the cursor, the
// selected clips, the project end and the visible range. `DispatchMultitrack` asks the hosted
// control through its dispatch identifiers; `LocalMultitrack` keeps the same state itself for a
// view whose control class is not available (and for headless runs).
#pragma once
#include "ravelin/Ravelin.h"

#include "com/Dispatch.h"
#include "core/ComPtr.h"

#include <cstdint>
#include <vector>

namespace fenmarrow {

// One call through IDispatch by dispatch identifier (arguments in their natural order; a put gets
// the named property-put argument); the result, VT_EMPTY when the call failed.
VARIANT DispatchInvoke(IDispatch* d, DISPID id, WORD kind, std::vector<VARIANT> args = {});

class MultitrackState {
public:
    virtual ~MultitrackState() = default;
    virtual long SelectedTrack() = 0;
    virtual void SetSelectedTrack(long track) = 0;
    virtual LONGLONG CursorPos() = 0;
    virtual void SetCursorPos(LONGLONG t) = 0;
    virtual std::vector<ULONGLONG> Selected() = 0;
    // The host's own choice of selected clips (handles of clips that are gone are left out).
    virtual void SetSelected(std::vector<ULONGLONG> handles) = 0;
    virtual LONGLONG ProjectEnd() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SetViewBegin(LONGLONG t) = 0;
    virtual void SetViewEnd(LONGLONG t) = 0;
};

// The multitrack control's dispatch identifiers.
enum MultitrackDispid : DISPID {
    MT_ATTACH = 1,
    MT_ZOOMIN = 3,
    MT_ZOOMOUT = 4,
    MT_VIEWBEGIN = 5,
    MT_VIEWEND = 6,
    MT_CURSORPOS = 7,
    MT_SELECTEDTRACK = 8,
    MT_GETSELECTIONCOUNT = 9,
    MT_GETSELECTED = 10,
    MT_GETPROJECTEND = 11,
};

class DispatchMultitrack final : public MultitrackState {
public:
    explicit DispatchMultitrack(IDispatch* control) : control_(control) {}
    long SelectedTrack() override;
    void SetSelectedTrack(long track) override;
    LONGLONG CursorPos() override;
    void SetCursorPos(LONGLONG t) override;
    std::vector<ULONGLONG> Selected() override;
    // Through the control's in-process selection interface (dispatch has no way to set it).
    void SetSelected(std::vector<ULONGLONG> handles) override;
    LONGLONG ProjectEnd() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void SetViewBegin(LONGLONG t) override;
    void SetViewEnd(LONGLONG t) override;

private:
    ComPtr<IDispatch> control_;
};

// The latest clip end over every track of `timeline` (0 for an empty project).
LONGLONG TimelineEnd(ITimeline* timeline);

class LocalMultitrack final : public MultitrackState {
public:
    explicit LocalMultitrack(ITimeline* timeline) : timeline_(timeline) {}
    long SelectedTrack() override { return track_; }
    void SetSelectedTrack(long track) override { track_ = track; }
    LONGLONG CursorPos() override { return cursor_; }
    void SetCursorPos(LONGLONG t) override { cursor_ = t; }
    std::vector<ULONGLONG> Selected() override;
    void SetSelected(std::vector<ULONGLONG> handles) override { selected_ = std::move(handles); }
    LONGLONG ProjectEnd() override { return TimelineEnd(timeline_); }
    void ZoomIn() override {}
    void ZoomOut() override {}
    void SetViewBegin(LONGLONG t) override { viewBegin_ = t; }
    void SetViewEnd(LONGLONG t) override { viewEnd_ = t; }

private:
    ITimeline* timeline_;
    long track_ = 0;
    LONGLONG cursor_ = 0;
    LONGLONG viewBegin_ = 0, viewEnd_ = 0;
    std::vector<ULONGLONG> selected_;
};

} // namespace fenmarrow
