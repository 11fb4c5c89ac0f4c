// The clip selection of a multitrack view as its host sets it (the editing program's headless
// command runs select clips by track and index): answered by the multitrack control in process.
#pragma once

#include "core/Guid.h"
#include "core/Unknown.h"

struct IMultitrackSelection : IUnknown {
    static constexpr IID kIID = MakeGuid("B8A5D0E2-3F6C-4A17-9E42-7C1D58F0A6B3");
    // Replaces the selection by the handles in order, leaving out any that names no clip of the
    // attached timeline; repaints.
    virtual HRESULT SetSelection(const ULONGLONG* handles, long count) = 0;
};
SUITE_DEFINE_IID(IMultitrackSelection);
