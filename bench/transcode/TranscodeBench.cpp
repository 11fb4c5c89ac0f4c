// Our side of the transcode benchmark: one file becomes an H.264 + AAC MP4 (AVC 2 Mbit/s, x264
// "fast", high profile; AAC 128 kbit/s) through the graph manager: the graph's own source for the
// path, intelligent connect to our encoders (configured through IModuleConfig), the MP4
// multiplexer and the stock File Writer, no clock. bench/transcode/run.sh pairs it with the ffmpeg
// command line doing the same conversion.
//   bench_transcode INPUT OUTPUT.mp4
#include "CodecRegistration.h"
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "EncoderFilter.h"
#include "MultiplexerFilter.h"
#include "ParameterIds.h"
#include "StockFilters.h"
#include "StockMedia.h"

#include "mediagraph/FilterFactory.h"
#include "mediagraph/FilterGraph.h"

#include <cstdio>
#include <string>
#include <utility>

using namespace codecs;

namespace {

constexpr long kVideoBitsPerSecond = 2'000'000;
constexpr int kAacIndex128 = 18;

ComPtr<IPin> FindPin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> pin;
    f->FindPin(id, pin.GetAddressOf());
    return pin;
}

HRESULT Set(IBaseFilter* f, bool defaults, std::initializer_list<std::pair<GUID, LONG>> values) {
    ComPtr<IModuleConfig> c;
    if (FAILED(f->QueryInterface(IID_IModuleConfig, c.GetVoidAddress())))
        return E_FAIL;
    if (defaults)
        c->SetDefaultState();
    for (auto& [id, v] : values) {
        VARIANT var;
        var.vt = VT_I4;
        var.lVal = v;
        if (HRESULT hr = c->SetValue(&id, &var); FAILED(hr))
            return hr;
    }
    VARIANT reason;
    return c->CommitChanges(&reason);
}

ComPtr<IBaseFilter> Create(IGraphBuilder* g, REFCLSID clsid, HRESULT* hr) {
    ComPtr<IBaseFilter> f;
    HRESULT r = mg::CreateFilter(clsid, f.GetAddressOf());
    if (SUCCEEDED(r))
        r = g->AddFilter(f, nullptr);
    if (FAILED(r) && SUCCEEDED(*hr))
        *hr = r;
    return f;
}

HRESULT TranscodeThroughGraph(const std::string& in, const std::string& out) {
    RegisterCodecComponents();
    stock::RegisterStockFilters();
    stock::RegisterStockMediaFilters();
    ComPtr<mg::CFilterGraph> graph = core::MakeCom<mg::CFilterGraph>();
    IGraphBuilder* g = graph.Get();
    // The graph's own source for the path; intelligent connect then picks the MP4 demultiplexer
    // and the outside decoders for an MP4, the stock splitter and decoders for AVI and WMV.
    ComPtr<IBaseFilter> source;
    HRESULT hr =
        g->AddSourceFilter(std::u16string(in.begin(), in.end()).c_str(), nullptr, source.GetAddressOf());
    if (FAILED(hr))
        return hr;
    auto venc = Create(g, CLSID_AvcEncoder, &hr);
    auto aenc = Create(g, CLSID_AacEncoder, &hr);
    auto mux = Create(g, CLSID_Mp4Multiplexer, &hr);
    if (FAILED(hr))
        return hr;
    auto writer = Create(g, CLSID_FileWriter, &hr);
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
        hr = writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress());
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(std::u16string(out.begin(), out.end()).c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    auto step = [&](HRESULT r) {
        if (SUCCEEDED(hr) && FAILED(r))
            hr = r;
    };
    auto pin = [](IBaseFilter* f, const char16_t* id) { return FindPin(f, id); };
    step(g->Connect(pin(source, u"Output"), pin(venc, u"In")));
    // The sound from the demultiplexer the video connection put behind the source.
    ComPtr<IPin> demuxIn;
    if (SUCCEEDED(hr) && pin(source, u"Output")->ConnectedTo(demuxIn.GetAddressOf()) == S_OK) {
        PIN_INFO info{};
        demuxIn->QueryPinInfo(&info);
        ComPtr<IBaseFilter> demux = ComPtr<IBaseFilter>::Attach(info.pFilter);
        step(g->Connect(pin(demux, u"Audio"), pin(aenc, u"In")));
    }
    step(Set(mux, true, {{param::kMp4MuxFirst, 0}, {param::kMp4MuxSecond, 0}}));
    step(Set(aenc, true, {{param::kBitrate, kAacIndex128}}));
    step(Set(venc, false, {{param::kVideoPreset, 2}, {param::kAvcApplyPreset, 1}}));
    step(Set(venc, false, {{param::kRateControl, 0}, {param::kBitrate, LONG(kVideoBitsPerSecond)}}));
    step(g->ConnectDirect(pin(venc, u"Out"), pin(mux, u"Input 0"), nullptr));
    step(g->ConnectDirect(pin(aenc, u"Out"), pin(mux, u"Input 1"), nullptr));
    step(g->ConnectDirect(pin(mux, u"Output"), pin(writer, u"in"), nullptr));
    if (FAILED(hr))
        return hr;
    ComPtr<IMediaFilter> mf;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    graph->QueryInterface(IID_IMediaFilter, mf.GetVoidAddress());
    graph->QueryInterface(IID_IMediaControl, control.GetVoidAddress());
    graph->QueryInterface(IID_IMediaEvent, events.GetVoidAddress());
    mf->SetSyncSource(nullptr); // as fast as the filters can go
    if (HRESULT r = control->Run(); FAILED(r))
        return r;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (code != EC_COMPLETE && code != EC_ERRORABORT && code != EC_USERABORT) {
        if (events->GetEvent(&code, &p1, &p2, 1000) == S_OK)
            events->FreeEventParams(code, p1, p2);
    }
    control->Stop();
    return code == EC_COMPLETE ? S_OK : FAILED(HRESULT(p1)) ? HRESULT(p1) : E_FAIL;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_transcode INPUT OUTPUT.mp4\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    HRESULT hr = TranscodeThroughGraph(argv[1], argv[2]);
    if (FAILED(hr)) {
        std::fprintf(stderr, "graph transcode of %s failed: %s\n", argv[1], core::DescribeHResult(hr).c_str());
        return 1;
    }
    return 0;
}
