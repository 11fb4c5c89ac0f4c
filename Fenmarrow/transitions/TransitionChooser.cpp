// The transition choices and the chooser's OK.
#include "TransitionChooser.h"

#include "editing/WipeMask.h"

#include "core/Automation.h"

#include <algorithm>

namespace fenmarrow {

const std::vector<TransitionChoice>& TransitionChoices() {
    static const std::vector<TransitionChoice> choices = [] {
        std::vector<TransitionChoice> c{{0, "Fundir"}};
        // A wipe is offered when its picture exists: the picture generator draws the offered codes.
        const auto& pictured = editing::OfferedWipeCodes();
        for (int n = 1; n <= 499; ++n)
            if (std::binary_search(pictured.begin(), pictured.end(), n))
                c.push_back({n, "SMPTE Wipe " + std::to_string(n)});
        return c;
    }();
    return choices;
}

int TransitionRow(std::int32_t value) {
    const auto& c = TransitionChoices();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].value == value)
            return int(i);
    return -1;
}

std::int32_t ClipTransition(ITimelineSource* source) {
    std::int32_t value = 0;
    if (!source || FAILED(source->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&value), 4)))
        return 0;
    return value;
}

CTransitionChooser::CTransitionChooser(ITimelineSource* source)
    : source_(source), current_(ClipTransition(source)), selected_(TransitionRow(current_)) {}

HRESULT CTransitionChooser::Commit(ITimeline* timeline) {
    if (!source_)
        return E_POINTER;
    if (selected_ < 0)
        return S_FALSE;
    std::int32_t value = TransitionChoices()[std::size_t(selected_)].value;
    if (timeline) {
        core::Bstr name = core::Bstr::FromUtf8("Transición");
        if (HRESULT hr = timeline->InitChange(VARIANT_TRUE, name); FAILED(hr))
            return hr;
    }
    const HRESULT hr = source_->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&value), 4);
    if (timeline)
        timeline->CommitChange();
    current_ = value;
    return hr;
}

} // namespace fenmarrow
