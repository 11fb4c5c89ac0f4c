// CClipEditor: the view's editing commands that the multitrack control does not carry out itself:
// cut, copy and paste through a clipboard of clip records, split at the cursor, the removal of
// the selected clips, go to start or end and zoom to the whole project. Every change of the
// timeline runs inside one change opened with store-undo, so it is undoable and marks the
// document modified.
#pragma once
#include "MultitrackState.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace fenmarrow {

// One cut or copied clip.
struct CLIPINFO {
    ComPtr<ITimelineSource> source; // a duplicate made at copy time
    LONGLONG cropBegin = 0, cropEnd = 0;
    LONGLONG begin = 0, end = 0;
    long track = 0;
};

class CClipEditor {
public:
    CClipEditor(ITimeline* timeline, MultitrackState& state) : timeline_(timeline), state_(&state) {}
    void SetState(MultitrackState& state) { state_ = &state; }

    bool CanCutOrCopy() { return !state_->Selected().empty(); }
    // The clipboard holds clips and the selected track exists.
    bool CanPaste();
    // A clip of the selected track strictly contains the cursor.
    bool CanSplit() { return SplitTarget() != 0; }
    bool CanDelete() { return CanCutOrCopy(); }

    void Copy() { Collect(false); }
    void Cut();
    void Paste();
    void Split();
    void Delete();

    void GoToStart() { state_->SetCursorPos(0); }
    void GoToEnd() { state_->SetCursorPos(state_->ProjectEnd()); }
    void ZoomIn() { state_->ZoomIn(); }
    void ZoomOut() { state_->ZoomOut(); }
    void ZoomAll() {
        state_->SetViewBegin(0);
        state_->SetViewEnd(state_->ProjectEnd());
    }

    const std::vector<CLIPINFO>& Clipboard() const { return clipboard_; }
    void ClearClipboard() { clipboard_.clear(); }

private:
    void Collect(bool remove);
    ComPtr<ITimelineTrack> Track(long index) const;
    ULONGLONG SplitTarget();

    ITimeline* timeline_;
    MultitrackState* state_;
    std::vector<CLIPINFO> clipboard_;
    LONGLONG earliest_ = std::numeric_limits<LONGLONG>::max();
    long lowestTrack_ = std::numeric_limits<long>::max();
};

} // namespace fenmarrow
