// CMultiplexerFilter: the MPEG-2 program stream multiplexer ("Input0", "Input1" -> "Out"), the
// MP4 multiplexer ("Input 0", "Input 1" -> "Output") and the AVI multiplexer ("Input 01",
// "Input 02" -> "AVI Out") over libavformat. Video goes to the first input, audio to the second
// (audio alone on the first). The output sends the file's bytes as positioned writes: each
// MEDIATYPE_Stream sample's start time (and media time) is its byte offset, its stop time
// offset + length, so the
// File Writer writes indexes and headers patched at the end where they belong.
//
// Threads: each input pin's Receive/EndOfStream runs on its upstream streaming thread; muxLock_
// serialises them (and so the writes downstream). The container starts at the first packet and
// is finished, and end of stream sent, when every connected input has ended.
// Ownership: the filter owns its pins and the engine muxer (from the first packet to Stop).
#pragma once

#include "ByteSink.h"
#include "ModuleConfigFilter.h"
#include "Muxer.h"

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseInputPin.h"
#include "mediagraph/BaseOutputPin.h"
#include "mediagraph/PosPassThru.h"

#include <memory>
#include <mutex>
#include <vector>

namespace codecs {

inline constexpr CLSID CLSID_Mpeg2Multiplexer = MakeGuid("{CFD28198-115C-4606-BD64-27A7E0051D2A}");
inline constexpr CLSID CLSID_Mp4Multiplexer = MakeGuid("{0755FD77-C79A-4ED3-9E2B-8F90B1496510}");
inline constexpr CLSID CLSID_AviMultiplexer = MakeGuid("{E2510970-F137-11CE-8B67-00AA00A3F1A6}");

class CMultiplexerFilter;

class CMuxInputPin final : public mg::CBaseInputPin {
public:
    CMuxInputPin(CMultiplexerFilter* filter, const char16_t* name, int index);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    HRESULT Active() override;
    const AVCodecParameters* Parameters() const { return params_.get(); }
    AVRational FrameRate() const { return frameRate_; }
    bool Ended() const { return ended_; }
    void SetEnded(bool e) { ended_ = e; }

private:
    CMultiplexerFilter* mux_;
    int index_;
    CodecParametersPtr params_;
    AVRational frameRate_{0, 1};
    bool ended_ = false;
};

// Seeking asked of the output (by the writer, for the graph) goes upstream of the first input.
class CMuxOutputPin final : public mg::CBaseOutputPin {
public:
    CMuxOutputPin(CMultiplexerFilter* filter, const char16_t* name, const GUID& subtype,
                  mg::CBasePin* firstInput);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    GUID subtype_;
    std::unique_ptr<mg::CPosPassThru> seeking_;
};

class CMultiplexerFilter final : public WithModuleConfig<mg::CBaseFilter>, private ByteSink {
public:
    enum class Kind { ProgramStream, Mp4, Avi };
    explicit CMultiplexerFilter(Kind kind);

    int GetPinCount() override { return int(inputs_.size()) + 1; }
    mg::CBasePin* GetPin(int n) override;

    HRESULT Write(int input, IMediaSample* sample);
    HRESULT EndOfInput(int input);
    // The latest time written (for progress).
    REFERENCE_TIME LastTime();

protected:
    void OnActive() override;
    void OnInactive() override;

private:
    HRESULT StartLocked();
    HRESULT FinishLocked();
    HRESULT Fail(HRESULT hr);
    HRESULT WriteAt(std::int64_t position, const std::uint8_t* data, std::size_t size) override;
    std::string FormatName();

    Kind kind_;
    std::vector<std::unique_ptr<CMuxInputPin>> inputs_;
    std::unique_ptr<CMuxOutputPin> output_;
    std::mutex muxLock_;
    std::unique_ptr<Muxer> muxer_;
    std::vector<int> streamOf_; // input index -> muxer stream (-1: unconnected)
    HRESULT error_ = S_OK;
    bool finished_ = false;
    PacketPtr packet_;
};

} // namespace codecs
