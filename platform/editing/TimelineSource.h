// CTimelineSource: the front of the render engine's graph. Pin "Video" delivers the composed
// pictures of the video group at its rate (planar 4:2:0 or 32-bit RGB, bottom-up); one pin
// "Audio N" per audio composite delivers the mix of its clips as 16-bit PCM at the group's
// format, in blocks of a twentieth of a second that are the same for every audio pin, so the group
// mixer can add them block by block. Sample times count from 0 at the render range's start.
// Each pin answers IMediaSeeking for the position it has delivered (the export's progress).
// Threads: each pin's FillBuffer on its own streaming thread; the video pin's pictures are
// composed a few frames ahead on a worker of its own (FramesAhead); the position is atomic.
// Ownership: the filter owns its pins; the plan is shared with the engine.
#pragma once

#include "editing/ClipReaders.h"
#include "editing/FramesAhead.h"
#include "editing/TimelinePlan.h"
#include "editing/VideoComposer.h"
#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <map>
#include <memory>

namespace editing {

inline constexpr CLSID CLSID_TimelineSource = MakeGuid("7C1E5A30-4B2D-4F8E-9A61-3D0B8E2C5F47");

class CTimelineSource;

// The delivered position as IMediaSeeking, media time only.
class CTimelinePin : public mg::CSourceStream, public mg::CMediaTimeSeeking {
public:
    CTimelinePin(mg::CSource* filter, const char16_t* name, LONGLONG length);
    MG_DECLARE_IUNKNOWN(mg::CSourceStream)

    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    const LONGLONG length_;
    std::atomic<LONGLONG> delivered_{0};
};

class CTimelineVideoPin final : public CTimelinePin {
public:
    CTimelineVideoPin(mg::CSource* filter, std::shared_ptr<const TimelinePlan> plan, LONGLONG start,
                      LONGLONG stop);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadStartPlay() override;
    HRESULT OnThreadDestroy() override;
    HRESULT FillBuffer(IMediaSample* sample) override;

private:
    // Composes frame `index` and writes it in the connected format (on the worker of ahead_).
    HRESULT MakeFrame(LONGLONG index, std::vector<std::uint8_t>& out);
    LONGLONG SampleSize() const;

    std::shared_ptr<const TimelinePlan> plan_;
    LONGLONG start_;
    std::unique_ptr<VideoComposer> composer_;
    std::vector<std::uint32_t> picture_;
    FramesAhead ahead_;
    std::vector<std::uint8_t> bytes_; // the frame being delivered
    bool rgb_ = false;
    LONGLONG frame_ = 0, frames_ = 0;
};

class CTimelineAudioPin final : public CTimelinePin {
public:
    CTimelineAudioPin(mg::CSource* filter, const char16_t* name, std::shared_ptr<const TimelinePlan> plan,
                      std::size_t composite, LONGLONG start, LONGLONG stop);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    long BlockFrames() const { return plan_->rate / 20; }

protected:
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadStartPlay() override;
    HRESULT FillBuffer(IMediaSample* sample) override;

private:
    std::shared_ptr<const TimelinePlan> plan_;
    std::size_t composite_;
    LONGLONG start_;
    std::map<std::string, std::unique_ptr<AudioClipReader>> readers_;
    std::vector<float> mix_;
    LONGLONG frame_ = 0, frames_ = 0;
};

class CTimelineSource final : public mg::CSource {
public:
    // An audio group without composites still gets one (silent) audio pin.
    CTimelineSource(std::shared_ptr<const TimelinePlan> plan, LONGLONG start, LONGLONG stop);
    CTimelineVideoPin* VideoPin() const { return video_; }
    const std::vector<CTimelineAudioPin*>& AudioPins() const { return audio_; }

private:
    CTimelineVideoPin* video_ = nullptr;
    std::vector<CTimelineAudioPin*> audio_;
};

} // namespace editing
