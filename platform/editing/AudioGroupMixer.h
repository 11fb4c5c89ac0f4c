// CAudioGroupMixer: adds the audio composites of a group into the group's output. Pins
// "Input N" (16-bit PCM at the group's format) and "Output" (the same type). The composites
// deliver blocks of the same length in step (the timeline source makes them so): a block goes out
// when every input that has not ended has delivered its own; the sum is clipped to 16 bits.
// Threads: Receive/EndOfStream on each input's upstream streaming thread; one of them delivers
// the sum (deliverLock_ keeps the blocks in order). Locks: lock_ guards the slots; Stop wakes
// an input waiting for its previous block to go out.
// Ownership: the filter owns its pins.
#pragma once

#include "core/Guid.h"
#include "mediagraph/MediaGraph.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace editing {

inline constexpr CLSID CLSID_AudioGroupMixer = MakeGuid("2F8D4C61-9E37-4B1A-8C52-6A0E3D7B9F18");

class CAudioGroupMixer;

class CMixerInputPin final : public mg::CBaseInputPin {
public:
    CMixerInputPin(CAudioGroupMixer* mixer, std::size_t index, const char16_t* name);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    CAudioGroupMixer* mixer_;
    std::size_t index_;
};

class CMixerOutputPin final : public mg::CBaseOutputPin {
public:
    explicit CMixerOutputPin(CAudioGroupMixer* mixer);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    CAudioGroupMixer* mixer_;
};

class CAudioGroupMixer final : public mg::CBaseFilter {
public:
    CAudioGroupMixer(int inputs, int rate, int channels, long blockFrames);

    int GetPinCount() override { return int(inputs_.size()) + 1; }
    mg::CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    CMixerInputPin* Input(std::size_t i) const { return inputs_[i].get(); }
    CMixerOutputPin* Output() const { return output_.get(); }
    mg::CMediaType Type() const;
    long BlockBytes() const { return blockFrames_ * channels_ * 2; }

private:
    friend class CMixerInputPin;
    HRESULT Add(std::size_t input, IMediaSample* sample);
    HRESULT End(std::size_t input);
    // With lock_ held: sends the block when it is complete (releases and retakes the lock).
    HRESULT SendIfComplete(std::unique_lock<std::mutex>& lock);
    HRESULT DeliverSum(const std::vector<int>& sum, REFERENCE_TIME start, REFERENCE_TIME stop);

    struct Slot {
        std::vector<std::int16_t> data;
        bool full = false;
        bool ended = false;
        REFERENCE_TIME start = 0, stop = 0;
    };
    int rate_, channels_;
    long blockFrames_;
    std::vector<std::unique_ptr<CMixerInputPin>> inputs_;
    std::unique_ptr<CMixerOutputPin> output_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    bool stopping_ = false;
    bool endSent_ = false;
    std::mutex deliverLock_;
};

} // namespace editing
