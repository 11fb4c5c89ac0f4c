// The table of host video surfaces by owner handle, and finding a graph's video window.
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

ComPtr<IVideoWindow> FindVideoWindow(IGraphBuilder* graph) {
    if (!graph)
        return nullptr;
    if (auto window = ComPtr<IUnknown>(graph).As<IVideoWindow>())
        return window;
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(filters.GetAddressOf())))
        return nullptr;
    for (;;) {
        ComPtr<IBaseFilter> filter;
        if (filters->Next(1, filter.GetAddressOf(), nullptr) != S_OK)
            return nullptr;
        if (auto window = ComPtr<IUnknown>(filter).As<IVideoWindow>())
            return window;
    }
}

} // namespace mg
