// CDemultiplexerFilter: the MPEG demultiplexer (program and transport streams), the MP4
// demultiplexer and, over every container libavformat reads, the stock splitter. The input pin
// "Input" pulls bytes from the source's IAsyncReader; at connection the file is probed and a file
// of the other family is refused (VFW_E_UNSUPPORTED_STREAM), so a caller can try one
// demultiplexer after the other. Then one output pin per stream: "Video", "Audio", "Audio 2",
// ..., and "Subpicture (ID 189/n @ Prog# 0)" for DVD subpictures, also for those announced
// through IDemuxExpectedStreams that probing did not meet (such a pin is bound to its stream when
// the stream's first packet is read). Each output pin answers IMediaSeeking (duration, position,
// start and stop) and IDemuxStreamId.
// After a start position is set, delivered times count from it: video and subpicture packets
// before it go out as preroll (for the decoder to reach the first picture), sound before it is
// dropped;
// packets at or after a stop position are dropped and reading ends shortly behind it.
//
// Threads: one worker thread per run reads packets and delivers them, in file order, to the
// connected pins (packets of unconnected pins are dropped); control calls on the graph's thread.
// End of file sends end of stream on every connected pin; a damaged or cut file, or a failed
// delivery, posts EC_ERRORABORT with its HRESULT and sends nothing more.
// Locks: the filter lock guards connections and state; the worker touches only the demuxer and
// the pins' delivery path, and is joined (after the allocators are decommitted) before Stop returns.
// Ownership: the filter owns its pins, the demuxer and the byte source over the reader.
#pragma once

#include "Demuxer.h"
#include "DvdStreamInterfaces.h"
#include "ModuleConfigFilter.h"

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseOutputPin.h"
#include "mediagraph/GraphInterfaces.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace codecs {

inline constexpr CLSID CLSID_MpegDemultiplexer = MakeGuid("{136DCBF5-3874-4B70-AE3E-15997D6334F7}");
inline constexpr CLSID CLSID_Mp4Demultiplexer = MakeGuid("{2A55FF12-1657-41D7-9D2D-A2CDC6978FF2}");

class CDemultiplexerFilter;

class CDemuxInputPin final : public mg::CBasePin {
public:
    explicit CDemuxInputPin(CDemultiplexerFilter* filter);
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;

private:
    CDemultiplexerFilter* demux_;
};

class CDemuxOutputPin final : public mg::CBaseOutputPin, public IMediaSeeking, public IDemuxStreamId {
public:
    // `stream` -1 with `expectedId`: the pin of an announced stream not seen yet, bound later.
    CDemuxOutputPin(CDemultiplexerFilter* filter, const char16_t* name, int stream, LONG expectedId = -1);
    MG_DECLARE_IUNKNOWN(mg::CBasePin)

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // The stream index, -1 while an announced stream has not turned up.
    int Stream() const { return stream_.load(); }
    // The announced stream's id (-1 for a probed stream's pin).
    LONG ExpectedId() const { return expectedId_; }
    void Bind(int stream) { stream_ = stream; }

    // IMediaSeeking (media time only).
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    STDMETHODIMP GetStreamId(LONG* id) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CDemultiplexerFilter* demux_;
    std::atomic<int> stream_; // bound once on the worker thread, read everywhere
    LONG expectedId_ = -1;
};

class CDemultiplexerFilter final : public WithModuleConfig<mg::CBaseFilter>, public IDemuxExpectedStreams {
public:
    explicit CDemultiplexerFilter(DemuxFamily family);
    // A demultiplexer under another name and class identifier (the stock splitter: every family).
    CDemultiplexerFilter(DemuxFamily family, const char16_t* name, const CLSID& clsid);
    MG_DECLARE_IUNKNOWN(WithModuleConfig<mg::CBaseFilter>)

    STDMETHODIMP ExpectStream(LONG id) override;

    int GetPinCount() override;
    mg::CBasePin* GetPin(int n) override;

    // Connection of the input: probe the file and make the output pins.
    HRESULT OpenInput(IPin* output);
    void CloseInput();
    const AVStream* StreamAt(int index) const { return demuxer_.Stream(index); }
    REFERENCE_TIME Duration() const { return demuxer_.Duration(); }
    REFERENCE_TIME Position() const { return position_.load(); }
    HRESULT SetStart(REFERENCE_TIME start);
    // -1: to the end.
    void SetStop(REFERENCE_TIME stop) { stopAt_ = stop; }
    REFERENCE_TIME Stop() const { return stopAt_.load(); }

protected:
    ~CDemultiplexerFilter() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnActive() override;
    void OnInactive() override;

private:
    void Work();
    // *pastStop tells that the packet lies well behind the stop position.
    HRESULT DeliverPacket(AVPacket* pkt, bool* pastStop);
    // A stream that appeared after probing takes the announced pin of its id, if any.
    void BindLateStream(int stream);

    DemuxFamily family_;
    std::unique_ptr<CDemuxInputPin> input_;
    std::vector<std::unique_ptr<CDemuxOutputPin>> outputs_;
    std::vector<std::unique_ptr<CDemuxOutputPin>> retired_; // pins of an earlier input
    std::unique_ptr<ByteSource> source_;
    Demuxer demuxer_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<REFERENCE_TIME> position_{0};
    REFERENCE_TIME start_ = 0;
    REFERENCE_TIME runStart_ = 0; // the start of the current run; delivered times count from it
    std::atomic<REFERENCE_TIME> stopAt_{-1};
    struct StreamState {
        bool beforeStart = false;
        bool pastStop = false;
    };
    std::vector<StreamState> streamStates_; // by stream, for the worker
    std::vector<LONG> expected_;            // announced subpicture stream ids
    int probedStreams_ = 0;                 // streams known when the input was connected
    bool ran_ = false;
};

} // namespace codecs
