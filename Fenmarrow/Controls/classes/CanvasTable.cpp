// The canvases lent to hosts during owner-draw events, by number.
#include "classes/ReplayState.h"

#include <map>

namespace controls {
namespace {
std::map<unsigned, QPainter*>& Table() {
    static std::map<unsigned, QPainter*> table;
    return table;
}
unsigned g_next = 1;
} // namespace

unsigned LendCanvas(QPainter* painter) {
    unsigned id = g_next++;
    if (g_next == 0)
        g_next = 1;
    Table()[id] = painter;
    return id;
}

void ReturnCanvas(unsigned id) { Table().erase(id); }

QPainter* CanvasFor(unsigned id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second;
}

} // namespace controls
