// TimelinePlan: what the render engine needs of a timeline, read once into plain values: the
// video layers in composition order (bottom first) with their clips and transitions, and the
// audio composites with their clips and effect nodes. Times in 100 ns, timeline times.
#pragma once

#include "editing/AMTimeline.h"

#include <string>
#include <vector>

namespace editing {

struct PlanClip {
    LONGLONG start = 0, stop = 0;   // on the timeline
    LONGLONG mstart = 0, mstop = 0; // in the media file
    std::string path;
    long stretch = RESIZEF_STRETCH; // how the picture fills the group's frame
};

struct PlanTransition {
    LONGLONG start = 0, stop = 0;
    bool wipe = false; // false: a fade
    int code = 0;      // the wipe's mask number
    bool swap = false;
};

// One track of the video group: its clips cover what lies below them, blended in by the
// transitions that lie on this track.
struct PlanVideoLayer {
    std::vector<PlanClip> clips;
    std::vector<PlanTransition> transitions;
};

struct PlanEffect {
    long genId = 0;
    CLSID clsid{};
};

// One composite of the audio group: all its tracks mix, then its effects run in order.
struct PlanAudioComposite {
    std::vector<PlanClip> clips;
    std::vector<PlanEffect> effects;
};

struct TimelinePlan {
    bool hasVideo = false;
    int width = 0, height = 0;
    double fps = 25;
    bool hasAudio = false;
    int rate = 44100, channels = 2;
    std::vector<PlanVideoLayer> video;
    std::vector<PlanAudioComposite> audio;

    // Where the last clip ends; clips that run to the end of time (the base source) do not count.
    LONGLONG End() const;
};

inline constexpr CLSID CLSID_SMPTEWipe = MakeGuid("DE75D012-7A65-11D2-8CEA-00A0C9441E20");

HRESULT ReadTimelinePlan(IAMTimeline* timeline, TimelinePlan* plan);

} // namespace editing
