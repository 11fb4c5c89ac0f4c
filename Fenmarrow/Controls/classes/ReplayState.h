// The state a control prints after its persisted properties in controls-tool's replay (the
// timeline, the list items, the curve's points, the rack's strips), asked for by interface so
// that the tool reaches it across the server's boundary.
#pragma once

#include "core/Guid.h"
#include "core/Unknown.h"

#include <string>

struct IReplayState : IUnknown {
    static constexpr IID kIID = MakeGuid("6D1F0B7E-2C4A-4E83-9B55-1A7C3E9D2F40");
    // Lines ending in a new-line.
    virtual std::string StateText() = 0;
};
SUITE_DEFINE_IID(IReplayState);

// The QueryInterface step of a control that answers IReplayState.
template <typename T> bool QueryReplayState(T* self, REFIID riid, void** ppv) {
    if (riid != uuidof<IReplayState>())
        return false;
    *ppv = static_cast<IReplayState*>(self);
    self->AddRef();
    return true;
}

// A value from a table of the canvases lent to the host during an OwnerDraw event: the 32-bit
// number the event passes names the painter until the event returns.
class QPainter;
namespace controls {
unsigned LendCanvas(QPainter* painter);
void ReturnCanvas(unsigned id);
QPainter* CanvasFor(unsigned id);
} // namespace controls
