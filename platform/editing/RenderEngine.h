// The editing services' render engine: turns a timeline (editing/AMTimeline.h) into a media graph
// over the render range, with one output pin per group (group 0: video, group 1: audio), which
// are either connected to the default renderers (`RenderOutputPins`) or left for the caller to
// connect to its own writers.
#pragma once

#include "editing/AMTimeline.h"
#include "mediagraph/GraphInterfaces.h"

inline constexpr CLSID CLSID_RenderEngine = MakeGuid("64D8A8E0-80A2-11D2-8CF3-00A0C9441E20");

struct IRenderEngine : IUnknown {
    static constexpr IID kIID = MakeGuid("6BEE3A81-66C9-11D2-918F-00C0DF10D434");
    STDMETHOD(SetTimelineObject)(IAMTimeline* timeline) PURE;
    STDMETHOD(GetTimelineObject)(IAMTimeline** timeline) PURE;
    // Output samples are stamped from 0 at `start`.
    STDMETHOD(SetRenderRange)(LONGLONG start, LONGLONG stop) PURE;
    // Builds the graph up to the group output pins.
    STDMETHOD(ConnectFrontEnd)() PURE;
    STDMETHOD(RenderOutputPins)() PURE;
    STDMETHOD(GetFilterGraph)(IGraphBuilder** graph) PURE;
    STDMETHOD(GetGroupOutputPin)(long group, IPin** pin) PURE;
    // Stops and drops the graph.
    STDMETHOD(ScrapIt)() PURE;
};
SUITE_DEFINE_IID(IRenderEngine);

namespace editing {
// Puts CLSID_RenderEngine into the class table (done by RegisterEditingClasses).
void RegisterRenderEngineClass();
} // namespace editing
