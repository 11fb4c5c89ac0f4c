// VideoComposer: the picture of the video group at a timeline time. Layers are drawn bottom
// first; a clip covers what lies below it, except during a transition on its track, which blends
// it with the picture below (a fade, or a wipe by the transition's mask: the later picture where
// the mask is below the progress). Pictures are scaled to the group's size.
// One thread at a time (the video pin's worker); its per-pixel loops run in row bands on a few
// threads (RowBands) with the same result as one pass.
#pragma once

#include "editing/ClipReaders.h"
#include "editing/TimelinePlan.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editing {

class VideoComposer {
public:
    explicit VideoComposer(const TimelinePlan& plan);
    // Opens every clip's file, so that an unreadable clip fails before anything is written.
    HRESULT Open();
    // Writes the picture at `time` as width x height 32-bit BGRX rows, top row first.
    HRESULT Compose(LONGLONG time, std::uint32_t* picture);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    HRESULT ClipPicture(const PlanClip& clip, LONGLONG time, std::uint32_t* out);
    HRESULT ScaledPicture(VideoClipReader& reader, long stretch, LONGLONG media, std::uint32_t* out);
    HRESULT FittedPicture(VideoClipReader& reader, LONGLONG media, int pictureWidth, int pictureHeight,
                          std::uint32_t* out);
    void Blend(const PlanTransition& tr, LONGLONG time, const std::uint32_t* frame, std::uint32_t* picture);

    const TimelinePlan& plan_;
    int width_, height_;
    std::map<std::string, std::unique_ptr<VideoClipReader>> readers_; // null for a still
    std::set<std::string> stills_;                                    // files of still pictures
    // The last still picture composed (a slide's frame is scaled once, then repeated).
    std::string stillKey_;
    std::vector<std::uint32_t> still_;
    std::vector<std::uint32_t> frame_;
};

// BGRX top-down to planar 4:2:0 (BT.601, limited range).
void BgrxToI420(const std::uint32_t* picture, int width, int height, std::uint8_t* out);

} // namespace editing
