// The table of host video surfaces by owner handle.
#include "mediagraph/VideoSurface.h"

#include <map>
#include <mutex>

namespace mg {
namespace {
std::mutex& SurfaceLock() {
    static std::mutex m;
    return m;
}
std::map<OAHWND, VideoSurface*>& Surfaces() {
    static std::map<OAHWND, VideoSurface*> s;
    return s;
}
} // namespace

void RegisterVideoSurface(OAHWND owner, VideoSurface* surface) {
    std::lock_guard lock(SurfaceLock());
    Surfaces()[owner] = surface;
}

void UnregisterVideoSurface(OAHWND owner) {
    std::lock_guard lock(SurfaceLock());
    Surfaces().erase(owner);
}

VideoSurface* FindVideoSurface(OAHWND owner) {
    std::lock_guard lock(SurfaceLock());
    auto it = Surfaces().find(owner);
    return it == Surfaces().end() ? nullptr : it->second;
}

} // namespace mg
