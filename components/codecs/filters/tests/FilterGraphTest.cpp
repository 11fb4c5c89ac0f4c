// The 3GP handler's graph built in the graph manager, every component (and the stock File Source
// and File Writer) created by its class identifier from the registration, converters put in with the graph's
// intelligent connect as the handlers insert them, run without a clock to EC_COMPLETE; output checked with
// ffprobe.
#include "CodecRegistration.h"
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "EncoderFilter.h"
#include "Fixtures.h"
#include "FrameRateConverterFilter.h"
#include "MultiplexerFilter.h"
#include "ParameterIds.h"
#include "ResamplerFilter.h"
#include "ResizerFilter.h"
#include "TestGraph.h"

#include "StockFilters.h"

#include "mediagraph/FilterCatalog.h"
#include "mediagraph/FilterFactory.h"
#include "mediagraph/FilterGraph.h"

#include <gtest/gtest.h>

using namespace codecs;
using namespace codecs::test;

namespace {

ComPtr<IBaseFilter> Create(IGraphBuilder* g, REFCLSID clsid) {
    ComPtr<IBaseFilter> f;
    EXPECT_EQ(mg::CreateFilter(clsid, f.GetAddressOf()), S_OK) << core::GuidToString(clsid);
    if (f)
        g->AddFilter(f, nullptr);
    return f;
}

HRESULT Set(IBaseFilter* f, bool defaults, std::initializer_list<std::tuple<GUID, VARTYPE, LONG>> values) {
    ComPtr<IModuleConfig> c;
    if (FAILED(f->QueryInterface(IID_IModuleConfig, c.GetVoidAddress())))
        return E_FAIL;
    if (defaults)
        c->SetDefaultState();
    for (auto& [id, vt, v] : values) {
        VARIANT var;
        var.vt = vt;
        var.lVal = v;
        if (HRESULT hr = c->SetValue(&id, &var); FAILED(hr))
            return hr;
    }
    VARIANT reason;
    return c->CommitChanges(&reason);
}

// As the handlers' converter insertion: take the pin's upstream, disconnect both, add the
// converter, connect upstream -> converter -> pin with the graph's intelligent connect.
HRESULT InsertBefore(IGraphBuilder* g, IBaseFilter* converter, IPin* pin) {
    ComPtr<IPin> upstream;
    if (HRESULT hr = pin->ConnectedTo(upstream.GetAddressOf()); FAILED(hr))
        return hr;
    upstream->Disconnect();
    pin->Disconnect();
    ComPtr<IPin> in = FindPin(converter, u"In"), out = FindPin(converter, u"Out");
    if (HRESULT hr = g->Connect(upstream, in); FAILED(hr))
        return hr;
    return g->Connect(out, pin);
}

TEST(CodecFilterGraph, ThreeGppHandlerGraphByClassIdentifier) {
    RegisterCodecComponents();
    stock::RegisterStockFilters();
    ComPtr<mg::CFilterGraph> graph = core::MakeCom<mg::CFilterGraph>();
    IGraphBuilder* g = graph.Get();

    // Handler side: the encoders and their input pins.
    auto venc = Create(g, CLSID_Mpeg4Part2Encoder);
    auto aenc = Create(g, CLSID_AacEncoder);
    ComPtr<IPin> videoIn = FindPin(venc, u"In"), audioIn = FindPin(aenc, u"In");
    ASSERT_TRUE(videoIn && audioIn);

    // Source side: reader, demultiplexer, decoders, connected to those pins.
    auto source = Create(g, CLSID_AsyncReader);
    ComPtr<IFileSourceFilter> load;
    ASSERT_EQ(source->QueryInterface(IID_IFileSourceFilter, load.GetVoidAddress()), S_OK);
    std::string in = Fixture("h264aac.mp4");
    ASSERT_EQ(load->Load(std::u16string(in.begin(), in.end()).c_str(), nullptr), S_OK);
    auto demux = Create(g, CLSID_Mp4Demultiplexer);
    auto vdec = Create(g, CLSID_AvcDecoder);
    auto adec = Create(g, CLSID_AacDecoder);
    ASSERT_EQ(g->ConnectDirect(FindPin(source, u"Output"), FindPin(demux, u"Input"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(demux, u"Video"), FindPin(vdec, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(demux, u"Audio"), FindPin(adec, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->Connect(FindPin(vdec, u"Out"), videoIn), S_OK);
    ASSERT_EQ(g->Connect(FindPin(adec, u"Out"), audioIn), S_OK);

    // Handler's completion: resampler, frame-rate converter, resizer, configuration, multiplexer.
    auto resampler = Create(g, CLSID_AudioResampler);
    ASSERT_EQ(Set(resampler, false, {{param::kSampleRate, VT_UI4, 22050}}), S_OK);
    ASSERT_EQ(InsertBefore(g, resampler, audioIn), S_OK);
    auto rate = Create(g, CLSID_FrameRateConverter);
    ASSERT_EQ(Set(rate, false, {{param::kFrameRate, VT_UI4, 1500}}), S_OK);
    ASSERT_EQ(InsertBefore(g, rate, videoIn), S_OK);
    auto resizer = Create(g, CLSID_VideoResizer);
    ASSERT_EQ(Set(resizer, false,
                  {{param::kResizeEnabled, VT_UI4, 1},
                   {param::kResizeWidth, VT_UI4, 176},
                   {param::kResizeHeight, VT_UI4, 144}}),
              S_OK);
    ASSERT_EQ(InsertBefore(g, resizer, videoIn), S_OK);
    auto mux = Create(g, CLSID_Mp4Multiplexer);
    ASSERT_EQ(Set(mux, true, {{param::kMp4MuxFirst, VT_I4, 2}, {param::kMp4MuxSecond, VT_I4, 0}}), S_OK);
    ASSERT_EQ(Set(aenc, true, {{param::kBitrate, VT_I4, 10}}), S_OK);
    ASSERT_EQ(Set(venc, false, {{param::kVideoPreset, VT_I4, 33}, {param::kMpeg4ApplyPreset, VT_I4, 1}}),
              S_OK);
    ASSERT_EQ(Set(venc, false, {{param::kRateControl, VT_I4, 0}, {param::kBitrate, VT_I4, 284'000}}), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(venc, u"Out"), FindPin(mux, u"Input 0"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(aenc, u"Out"), FindPin(mux, u"Input 1"), nullptr), S_OK);
    std::string out = OutputPath("handler.3gp");
    auto writer = Create(g, CLSID_FileWriter);
    ComPtr<IFileSinkFilter> sink;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress()), S_OK);
    ASSERT_EQ(sink->SetFileName(std::u16string(out.begin(), out.end()).c_str(), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(mux, u"Output"), FindPin(writer, u"in"), nullptr), S_OK);

    ComPtr<IMediaFilter> mf;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaFilter, mf.GetVoidAddress()), S_OK);
    mf->SetSyncSource(nullptr);
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, control.GetVoidAddress()), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaEvent, events.GetVoidAddress()), S_OK);
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaSeeking, seeking.GetVoidAddress()), S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration) / 1e7, 2.0, 0.05);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    for (int i = 0; i < 300 && code != EC_COMPLETE && code != EC_ERRORABORT; ++i) {
        LONG_PTR p1 = 0, p2 = 0;
        if (events->GetEvent(&code, &p1, &p2, 100) == S_OK)
            events->FreeEventParams(code, p1, p2);
    }
    control->Stop();
    ASSERT_EQ(code, EC_COMPLETE);
    auto p = Probe(out);
    EXPECT_EQ(p["format.tags.major_brand"], "3gp4");
    EXPECT_EQ(p["video.codec_name"], "h263");
    EXPECT_EQ(p["video.width"], "176");
    EXPECT_EQ(p["video.height"], "144");
    EXPECT_EQ(p["video.r_frame_rate"], "15/1");
    EXPECT_EQ(p["audio.codec_name"], "aac");
    EXPECT_EQ(p["audio.sample_rate"], "22050");
    EXPECT_NEAR(std::atof(p["video.duration"].c_str()), 2.0, 1.0 / 15 + 0.001);
}

// Runs the graph without a clock; the last event code and its first parameter.
long RunGraph(IGraphBuilder* graph, HRESULT* result) {
    ComPtr<IMediaFilter> mf;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    graph->QueryInterface(IID_IMediaFilter, mf.GetVoidAddress());
    graph->QueryInterface(IID_IMediaControl, control.GetVoidAddress());
    graph->QueryInterface(IID_IMediaEvent, events.GetVoidAddress());
    mf->SetSyncSource(nullptr);
    *result = control->Run();
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    for (int i = 0; i < 300 && SUCCEEDED(*result) && code != EC_COMPLETE && code != EC_ERRORABORT; ++i)
        if (events->GetEvent(&code, &p1, &p2, 100) == S_OK)
            events->FreeEventParams(code, p1, p2);
    control->Stop();
    if (code == EC_ERRORABORT)
        *result = HRESULT(p1);
    return code;
}

TEST(CodecFilterGraph, FullDiskEndsWithAnErrorAndNoCompletion) {
    RegisterCodecComponents();
    stock::RegisterStockFilters();
    ComPtr<mg::CFilterGraph> graph = core::MakeCom<mg::CFilterGraph>();
    IGraphBuilder* g = graph.Get();
    auto source = Create(g, CLSID_AsyncReader);
    ComPtr<IFileSourceFilter> load;
    ASSERT_EQ(source->QueryInterface(IID_IFileSourceFilter, load.GetVoidAddress()), S_OK);
    std::string in = Fixture("h264aac.mp4");
    ASSERT_EQ(load->Load(std::u16string(in.begin(), in.end()).c_str(), nullptr), S_OK);
    auto demux = Create(g, CLSID_Mp4Demultiplexer);
    auto adec = Create(g, CLSID_AacDecoder);
    auto aenc = Create(g, CLSID_AacEncoder);
    auto mux = Create(g, CLSID_Mp4Multiplexer);
    auto writer = Create(g, CLSID_FileWriter);
    ComPtr<IFileSinkFilter> sink;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress()), S_OK);
    ASSERT_EQ(sink->SetFileName(u"/dev/full", nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(source, u"Output"), FindPin(demux, u"Input"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(demux, u"Audio"), FindPin(adec, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(adec, u"Out"), FindPin(aenc, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(aenc, u"Out"), FindPin(mux, u"Input 0"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(FindPin(mux, u"Output"), FindPin(writer, u"in"), nullptr), S_OK);
    HRESULT hr = S_OK;
    EXPECT_EQ(RunGraph(g, &hr), EC_ERRORABORT);
    EXPECT_EQ(hr, STG_E_MEDIUMFULL) << core::DescribeHResult(hr);
}

TEST(CodecFilterGraph, DivxFoundInTheVideoCompressorCategory) {
    RegisterCodecComponents();
    bool found = false;
    for (const auto& f : mg::FilterCatalog().Filters())
        if (f.category == CLSID_VideoCompressorCategory && f.name.rfind(u"DivX", 0) == 0) {
            ComPtr<IBaseFilter> divx;
            ASSERT_EQ(mg::CreateFilter(f.clsid, divx.GetAddressOf()), S_OK);
            EXPECT_TRUE(FindPin(divx, u"In"));
            EXPECT_TRUE(FindPin(divx, u"Out"));
            found = true;
        }
    EXPECT_TRUE(found);
}

} // namespace
