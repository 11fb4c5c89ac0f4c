// A host video surface: what a video renderer draws into instead of a window. The host (a Qt
// widget, a test) registers a surface for an owner handle; IVideoWindow::put_Owner looks it up.
#pragma once

#include "core/ComPtr.h"
#include "mediagraph/GraphInterfaces.h"

namespace mg {

// One decoded picture: 32-bit BGRA rows, top-down, `stride` bytes apart.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    const BYTE* pixels = nullptr;
    REFERENCE_TIME time = 0;
    // Where the picture goes inside the video window (the destination rectangle's corner).
    int left = 0;
    int top = 0;
};

class VideoSurface {
public:
    virtual ~VideoSurface() = default;
    // Called on the renderer's streaming thread; the frame is valid only during the call.
    virtual void Present(const VideoFrame& frame) = 0;
    // The renderer stopped or let go of the surface.
    virtual void Clear() {}
    // The video window's place in its owner and whether it shows (IVideoWindow on the program's
    // thread); a surface that is not a window of its own ignores them.
    virtual void Place(int /*left*/, int /*top*/, int /*width*/, int /*height*/) {}
    virtual void Show(bool /*visible*/) {}
};

// Registration by owner handle; the host unregisters before the surface dies.
void RegisterVideoSurface(OAHWND owner, VideoSurface* surface);
void UnregisterVideoSurface(OAHWND owner);
// Null when no surface is registered for the handle.
VideoSurface* FindVideoSurface(OAHWND owner);

// The graph's video window: the graph's own, else that of its first filter that has one (its
// video renderer); null when there is none.
ComPtr<IVideoWindow> FindVideoWindow(IGraphBuilder* graph);

} // namespace mg
