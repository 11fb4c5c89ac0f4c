// The transition chooser ("Explorador de efectos de transiciones") without its window: the 100
// choices ("Fundir", then "SMPTE Wipe N" for every wipe whose picture exists, in increasing N),
// the clip's current value preselected, and OK storing the chosen value under
// DATAKEY_CLIP_TRANSITION inside one undoable change "Transición". OK without a selection keeps
// the clip's value.
#pragma once

#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenmarrow {

struct TransitionChoice {
    std::int32_t value; // 0 cross-fade, n >= 1 SMPTE wipe n
    std::string caption;
};

// Every choice in list order.
const std::vector<TransitionChoice>& TransitionChoices();
// The row of a value, -1 when it is not offered.
int TransitionRow(std::int32_t value);

// The clip source's stored value (0 when never set).
std::int32_t ClipTransition(ITimelineSource* source);

class CTransitionChooser {
public:
    explicit CTransitionChooser(ITimelineSource* source);

    std::int32_t Current() const { return current_; }
    // The preselected row: the row of the current value (-1 for a value not offered).
    int Selected() const { return selected_; }
    void Select(int row) { selected_ = row >= 0 && row < int(TransitionChoices().size()) ? row : -1; }
    // OK: stores the selected row's value (nothing without a selection) inside the change
    // "Transición" of `timeline` (null: directly). S_FALSE when nothing was stored.
    HRESULT Commit(ITimeline* timeline);

private:
    ComPtr<ITimelineSource> source_;
    std::int32_t current_ = 0;
    int selected_ = -1;
};

} // namespace fenmarrow
