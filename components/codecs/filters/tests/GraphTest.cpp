// The graphs the format handlers build, by class identifier and pin name: source ->
// demultiplexer -> decoders -> converters -> encoders configured through IModuleConfig ->
// multiplexer -> writer, run without a clock; outputs checked with ffprobe.
#include "CodecRegistration.h"
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "DvEncoderFilter.h"
#include "EncoderFilter.h"
#include "Fixtures.h"
#include "FrameRateConverterFilter.h"
#include "MultiplexerFilter.h"
#include "ParameterIds.h"
#include "ResamplerFilter.h"
#include "ResizerFilter.h"
#include "TestGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace codecs;
using namespace codecs::test;

namespace {

struct Value {
    GUID id;
    VARTYPE vt;
    LONG value;
};

// Restores the defaults when asked, sets the values in order, commits.
HRESULT Configure(IBaseFilter* f, bool defaults, std::initializer_list<Value> values) {
    ComPtr<IModuleConfig> config;
    if (FAILED(f->QueryInterface(IID_IModuleConfig, config.GetVoidAddress())))
        return E_FAIL;
    if (defaults)
        config->SetDefaultState();
    for (const Value& v : values) {
        VARIANT var;
        var.vt = v.vt;
        var.lVal = v.value;
        if (HRESULT hr = config->SetValue(&v.id, &var); FAILED(hr))
            return hr;
    }
    VARIANT reason;
    return config->CommitChanges(&reason);
}

template <typename T, typename... A> ComPtr<IBaseFilter> Make(A&&... a) {
    ComPtr<T> f = core::MakeCom<T>(std::forward<A>(a)...);
    return ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(f.Get()));
}

ComPtr<IBaseFilter> Source(CTestGraph* g, const std::string& fixture) {
    ComPtr<CTestFileSource> s = core::MakeCom<CTestFileSource>();
    EXPECT_EQ(s->Load(Fixture(fixture)), S_OK);
    ComPtr<IBaseFilter> f(static_cast<IBaseFilter*>(s.Get()));
    g->AddFilter(f, u"Source");
    return f;
}

struct Chain {
    ComPtr<CTestGraph> graph = core::MakeCom<CTestGraph>();
    ComPtr<IBaseFilter> source, demux, vdec, adec;
};

// Source, demultiplexer and both decoders of an H.264 + AAC MP4 (or an MPEG-2 program stream).
Chain Decode(const std::string& fixture, bool mpeg = false) {
    Chain c;
    c.source = Source(c.graph, fixture);
    c.demux = Make<CDemultiplexerFilter>(mpeg ? DemuxFamily::ProgramStream : DemuxFamily::Mp4);
    c.graph->AddFilter(c.demux, nullptr);
    EXPECT_EQ(c.graph->Connect(c.source, u"Output", c.demux, u"Input"), S_OK);
    c.vdec = Make<CDecoderFilter>(mpeg ? CDecoderFilter::Kind::Mpeg2Video : CDecoderFilter::Kind::Avc);
    c.adec = Make<CDecoderFilter>(CDecoderFilter::Kind::Aac);
    c.graph->AddFilter(c.vdec, nullptr);
    EXPECT_EQ(c.graph->Connect(c.demux, u"Video", c.vdec, u"In"), S_OK);
    if (!mpeg) {
        c.graph->AddFilter(c.adec, nullptr);
        EXPECT_EQ(c.graph->Connect(c.demux, u"Audio", c.adec, u"In"), S_OK);
    }
    return c;
}

ComPtr<IBaseFilter> Add(Chain& c, ComPtr<IBaseFilter> f) {
    c.graph->AddFilter(f, nullptr);
    return f;
}

// Inserts `f` between `up`'s "Out" and `down`'s "In" (as the handlers' converter insertion does).
void Between(Chain& c, IBaseFilter* up, IBaseFilter* f, IBaseFilter* down) {
    ASSERT_EQ(c.graph->Connect(up, u"Out", f, u"In"), S_OK);
    ASSERT_EQ(c.graph->Connect(f, u"Out", down, u"In"), S_OK);
}

double Num(const std::map<std::string, std::string>& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? 0.0 : std::atof(it->second.c_str());
}

TEST(CodecGraph, Mpeg4FamilyIpod) {
    Chain c = Decode("h264aac.mp4");
    auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Avc));
    auto aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Aac));
    ASSERT_EQ(c.graph->Connect(c.adec, u"Out", aenc, u"In"), S_OK);
    auto resizer = Add(c, Make<CResizerFilter>());
    ASSERT_EQ(Configure(resizer, false,
                        {{param::kResizeEnabled, VT_UI4, 1},
                         {param::kResizeWidth, VT_UI4, 176},
                         {param::kResizeHeight, VT_UI4, 144}}),
              S_OK);
    Between(c, c.vdec, resizer, venc);
    auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4));
    ASSERT_EQ(Configure(mux, true, {{param::kMp4MuxFirst, VT_I4, 0}, {param::kMp4MuxSecond, VT_I4, 3}}),
              S_OK);
    ASSERT_EQ(Configure(aenc, true, {{param::kBitrate, VT_I4, 18}}), S_OK);
    ASSERT_EQ(Configure(venc, false, {{param::kVideoPreset, VT_I4, 15}, {param::kAvcApplyPreset, VT_I4, 1}}),
              S_OK);
    ASSERT_EQ(Configure(venc, false, {{param::kRateControl, VT_I4, 0}, {param::kBitrate, VT_I4, 600'000}}),
              S_OK);
    ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input 0"), S_OK);
    ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input 1"), S_OK);
    std::string out = OutputPath("ipod.m4v");
    auto writer = Add(c, Make<CTestFileWriter>(out));
    ASSERT_EQ(c.graph->Connect(mux, u"Output", writer, u"in"), S_OK);
    HRESULT hr;
    ASSERT_EQ(c.graph->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    auto p = Probe(out);
    EXPECT_EQ(p["format.tags.major_brand"], "M4V ");
    EXPECT_EQ(p["video.codec_name"], "h264");
    EXPECT_EQ(p["video.profile"], "Constrained Baseline");
    EXPECT_EQ(p["video.width"], "176");
    EXPECT_EQ(p["video.height"], "144");
    EXPECT_EQ(p["video.r_frame_rate"], "25/1");
    EXPECT_EQ(p["audio.codec_name"], "aac");
    EXPECT_EQ(p["audio.sample_rate"], "44100");
    EXPECT_NEAR(Num(p, "video.duration"), 2.0, 0.041);
    EXPECT_EQ(CountFrames(out), 50);
}

TEST(CodecGraph, Mpeg2Dvd) {
    Chain c = Decode("h264aac.mp4");
    auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Mpeg2Video));
    auto aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Mp2));
    auto rate = Add(c, Make<CFrameRateConverterFilter>());
    ASSERT_EQ(Configure(rate, false, {{param::kFrameRate, VT_UI4, LONG(-2997)}}), S_OK);
    auto resizer = Add(c, Make<CResizerFilter>());
    ASSERT_EQ(Configure(resizer, false,
                        {{param::kResizeEnabled, VT_UI4, 1},
                         {param::kResizeWidth, VT_UI4, 720},
                         {param::kResizeHeight, VT_UI4, 480}}),
              S_OK);
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", rate, u"In"), S_OK);
    Between(c, rate, resizer, venc);
    auto resampler = Add(c, Make<CResamplerFilter>());
    ASSERT_EQ(Configure(resampler, false, {{param::kSampleRate, VT_UI4, 48000}}), S_OK);
    Between(c, c.adec, resampler, aenc);
    ASSERT_EQ(Configure(venc, false,
                        {{param::kVideoPreset, VT_I4, 4},
                         {param::kRateControl, VT_I4, 1},
                         {param::kBitrate, VT_I4, 8000},
                         {param::kClosedGop, VT_I4, 1}}),
              S_OK);
    ASSERT_EQ(Configure(aenc, true,
                        {{param::kMp2Layer, VT_I4, 1},
                         {param::kMp2Copyright, VT_I4, 0},
                         {param::kMp2Original, VT_I4, 0},
                         {param::kMp2Emphasis, VT_I4, 0},
                         {param::kMp2Crc, VT_I4, 0},
                         {param::kMp2Channels, VT_I4, 2},
                         {param::kBitrate, VT_I4, 9}}),
              S_OK);
    auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::ProgramStream));
    ASSERT_EQ(Configure(mux, false, {{param::kProgramStreamMux, VT_I4, 7}}), S_OK);
    ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input0"), S_OK);
    ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input1"), S_OK);
    std::string out = OutputPath("dvd.mpeg");
    auto writer = Add(c, Make<CTestFileWriter>(out));
    ASSERT_EQ(c.graph->Connect(mux, u"Out", writer, u"in"), S_OK);
    HRESULT hr;
    ASSERT_EQ(c.graph->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    auto p = Probe(out);
    EXPECT_EQ(p["format.format_name"], "mpeg");
    EXPECT_EQ(p["video.codec_name"], "mpeg2video");
    EXPECT_EQ(p["video.width"], "720");
    EXPECT_EQ(p["video.height"], "480");
    EXPECT_EQ(p["video.r_frame_rate"], "30000/1001");
    EXPECT_EQ(p["audio.codec_name"], "mp2");
    EXPECT_EQ(p["audio.sample_rate"], "48000");
    EXPECT_NEAR(CountFrames(out), 60, 1);
}

TEST(CodecGraph, AviDivxAndDv) {
    for (int run : {0, 1, 2}) { // DivX, DV PAL, DV NTSC
        bool dv = run > 0, ntsc = run == 2;
        Chain c = Decode("h264aac.mp4");
        auto venc = Add(c, dv ? Make<CDvEncoderFilter>() : Make<CEncoderFilter>(CEncoderFilter::Kind::Divx));
        if (dv) {
            ComPtr<IDVEnc> dvenc;
            ASSERT_EQ(venc->QueryInterface(IID_IDVEnc, dvenc.GetVoidAddress()), S_OK);
            ASSERT_EQ(dvenc->put_IFormatResolution(
                          ntsc ? DVENCODERVIDEOFORMAT_NTSC : DVENCODERVIDEOFORMAT_PAL, DVENCODERFORMAT_DVSD,
                          DVENCODERRESOLUTION_720x480, FALSE, nullptr),
                      S_OK);
        }
        ComPtr<IBaseFilter> aenc;
        if (dv) {
            aenc = Add(c, Make<CResamplerFilter>());
            ASSERT_EQ(Configure(aenc, false, {{param::kSampleRate, VT_UI4, 48000}}), S_OK);
        } else {
            aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Aac));
        }
        ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", venc, u"In"), S_OK);
        ASSERT_EQ(c.graph->Connect(c.adec, u"Out", aenc, u"In"), S_OK);
        auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Avi));
        ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input 01"), S_OK);
        ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input 02"), S_OK);
        std::string out = OutputPath(dv ? (ntsc ? "dvntsc.avi" : "dvpal.avi") : "divx.avi");
        auto writer = Add(c, Make<CTestFileWriter>(out));
        ASSERT_EQ(c.graph->Connect(mux, u"AVI Out", writer, u"in"), S_OK);
        HRESULT hr;
        ASSERT_EQ(c.graph->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
        auto p = Probe(out);
        EXPECT_EQ(p["format.format_name"], "avi");
        if (dv) {
            EXPECT_EQ(p["video.codec_name"], "dvvideo");
            EXPECT_EQ(p["video.width"], "720");
            EXPECT_EQ(p["video.height"], ntsc ? "480" : "576");
            EXPECT_EQ(p["video.r_frame_rate"], ntsc ? "30000/1001" : "25/1");
            EXPECT_EQ(p["audio.codec_name"], "pcm_s16le");
            EXPECT_EQ(p["audio.sample_rate"], "48000");
        } else {
            EXPECT_EQ(p["video.codec_tag_string"], "DX50");
            EXPECT_EQ(p["audio.codec_name"], "aac");
        }
        EXPECT_NEAR(Num(p, "video.duration"), 2.0, 0.041);
    }
}

TEST(CodecGraph, TruncatedInputAbortsWithAnError) {
    Chain c = Decode("truncated.mp4");
    auto sink1 = Add(c, Make<CCountingSink>(GUID_NULL));
    auto sink2 = Add(c, Make<CCountingSink>(GUID_NULL));
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", sink1, u"In"), S_OK);
    ASSERT_EQ(c.graph->Connect(c.adec, u"Out", sink2, u"In"), S_OK);
    HRESULT hr;
    EXPECT_EQ(c.graph->RunToEnd(2, &hr), EC_ERRORABORT);
    EXPECT_EQ(hr, VFW_E_INVALID_FILE_FORMAT);
}

TEST(CodecGraph, FileOfNeitherFamilyFallsThroughBothDemultiplexers) {
    ComPtr<CTestGraph> g = core::MakeCom<CTestGraph>();
    auto source = Source(g, "mpeg4.avi");
    for (DemuxFamily family : {DemuxFamily::Mp4, DemuxFamily::ProgramStream}) {
        auto demux = Make<CDemultiplexerFilter>(family);
        g->AddFilter(demux, nullptr);
        EXPECT_EQ(g->Connect(source, u"Output", demux, u"Input"), VFW_E_UNSUPPORTED_STREAM);
        EXPECT_FALSE(FindPin(demux, u"Video"));
    }
    // A program stream is refused by the MP4 demultiplexer and taken by the MPEG one.
    auto ps = Source(g, "mpeg2.mpg");
    auto mp4 = Make<CDemultiplexerFilter>(DemuxFamily::Mp4);
    auto mpeg = Make<CDemultiplexerFilter>(DemuxFamily::ProgramStream);
    g->AddFilter(mp4, nullptr);
    g->AddFilter(mpeg, nullptr);
    EXPECT_EQ(g->Connect(ps, u"Output", mp4, u"Input"), VFW_E_UNSUPPORTED_STREAM);
    EXPECT_EQ(g->Connect(ps, u"Output", mpeg, u"Input"), S_OK);
    EXPECT_TRUE(FindPin(mpeg, u"Video"));
    EXPECT_TRUE(FindPin(mpeg, u"Audio"));
}

TEST(CodecGraph, DecoderBeforeADiscardingSinkSkipsDecoding) {
    Chain c = Decode("h264aac.mp4");
    auto discard = Add(c, Make<CCountingSink>(CLSID_FileRenderFilter));
    auto counted = Add(c, Make<CCountingSink>(GUID_NULL));
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", discard, u"In"), S_OK);
    ASSERT_EQ(c.graph->Connect(c.adec, u"Out", counted, u"In"), S_OK);
    HRESULT hr;
    ASSERT_EQ(c.graph->RunToEnd(2, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    EXPECT_EQ(static_cast<CCountingSink*>(discard.Get())->samples.load(), 0);
    EXPECT_GT(static_cast<CCountingSink*>(counted.Get())->samples.load(), 0);
}

TEST(CodecGraph, EncoderRefusesOddSizesAtConnection) {
    Chain c = Decode("h264aac.mp4");
    auto resizer = Add(c, Make<CResizerFilter>());
    ASSERT_EQ(
        Configure(resizer, false, {{param::kResizeWidth, VT_UI4, 321}, {param::kResizeHeight, VT_UI4, 240}}),
        S_OK);
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", resizer, u"In"), S_OK);
    auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Avc));
    EXPECT_EQ(c.graph->Connect(resizer, u"Out", venc, u"In"), VFW_E_TYPE_NOT_ACCEPTED);
}

TEST(CodecGraph, WriteFailureAbortsWithItsError) {
    Chain c = Decode("h264aac.mp4");
    auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Avc));
    auto aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Aac));
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", venc, u"In"), S_OK);
    ASSERT_EQ(c.graph->Connect(c.adec, u"Out", aenc, u"In"), S_OK);
    auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4));
    ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input 0"), S_OK);
    ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input 1"), S_OK);
    ComPtr<CTestFileWriter> w = core::MakeCom<CTestFileWriter>(OutputPath("full.mp4"));
    w->failWrites = true;
    ComPtr<IBaseFilter> writer(static_cast<IBaseFilter*>(w.Get()));
    c.graph->AddFilter(writer, nullptr);
    ASSERT_EQ(c.graph->Connect(mux, u"Output", writer, u"in"), S_OK);
    HRESULT hr;
    EXPECT_EQ(c.graph->RunToEnd(1, &hr), EC_ERRORABORT);
    EXPECT_EQ(hr, STG_E_MEDIUMFULL);
}

TEST(CodecGraph, ParametersAreRecordedAndTypesChecked) {
    auto enc = Make<CEncoderFilter>(CEncoderFilter::Kind::Mpeg2Video);
    ComPtr<IModuleConfig> config;
    ASSERT_EQ(enc->QueryInterface(IID_IModuleConfig, config.GetVoidAddress()), S_OK);
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = 4;
    ASSERT_EQ(config->SetValue(&param::kVideoPreset, &v), S_OK);
    VARIANT reason;
    ASSERT_EQ(config->CommitChanges(&reason), S_OK);
    VARIANT got;
    ASSERT_EQ(config->GetValue(&param::kVideoPreset, &got), S_OK);
    EXPECT_EQ(got.vt, VT_I4);
    EXPECT_EQ(got.lVal, 4);
    EXPECT_EQ(config->IsSupported(&param::kBitrate), S_OK);
    EXPECT_EQ(config->IsSupported(&param::kSampleRate), E_NOTIMPL);
    v.vt = VT_BSTR;
    v.bstrVal = nullptr;
    EXPECT_EQ(config->SetValue(&param::kBitrate, &v), DISP_E_BADVARTYPE);
    CLSID clsid{};
    EXPECT_EQ(enc->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Mpeg2VideoEncoder);
}

} // namespace

namespace {
TEST(CodecRegistration, EveryComponentHasItsIdentifierAndName) {
    const auto& list = codecs::CodecComponents();
    auto find = [&](const CLSID& id) -> const codecs::ComponentInfo* {
        for (const auto& c : list)
            if (c.clsid == id)
                return &c;
        return nullptr;
    };
    for (const CLSID& id :
         {CLSID_Mpeg2VideoEncoder, CLSID_Mp2AudioEncoder, CLSID_AvcEncoder, CLSID_Mpeg4Part2Encoder,
          CLSID_AacEncoder, CLSID_AudioResampler, CLSID_FrameRateConverter, CLSID_VideoResizer,
          CLSID_Mpeg2Multiplexer, CLSID_Mp4Multiplexer, CLSID_MpegDemultiplexer, CLSID_Mp4Demultiplexer,
          CLSID_Mpeg2VideoDecoder, CLSID_AvcDecoder, CLSID_DivxDecoder, CLSID_AacDecoder,
          CLSID_AviMultiplexer})
        EXPECT_TRUE(find(id)) << core::GuidToString(id);
    const auto* divx = find(CLSID_DivxEncoder);
    ASSERT_TRUE(divx);
    EXPECT_EQ(divx->category, CLSID_VideoCompressorCategory);
    EXPECT_EQ(std::u16string_view(divx->name).substr(0, 4), u"DivX");
    const auto* dv = find(CLSID_DvVideoEncoder);
    ASSERT_TRUE(dv);
    EXPECT_EQ(std::u16string_view(dv->name), u"DV Video Encoder");
    // Encoders are never picked by intelligent connect.
    EXPECT_LE(find(CLSID_AvcEncoder)->merit, MERIT_DO_NOT_USE);
    codecs::RegisterCodecComponents();
    codecs::RegisterCodecComponents();
}
} // namespace

namespace {
TEST(CodecGraph, StopInMidStreamReturnsPromptly) {
    for (int cycle = 0; cycle < 10; ++cycle) {
        Chain c = Decode("h264aac.mp4");
        auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Avc));
        auto aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Aac));
        ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", venc, u"In"), S_OK);
        ASSERT_EQ(c.graph->Connect(c.adec, u"Out", aenc, u"In"), S_OK);
        auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4));
        ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input 0"), S_OK);
        ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input 1"), S_OK);
        auto writer = Add(c, Make<CTestFileWriter>(OutputPath("stopped.mp4")));
        ASSERT_EQ(c.graph->Connect(mux, u"Output", writer, u"in"), S_OK);
        ASSERT_EQ(c.graph->Pause(), S_OK);
        ASSERT_EQ(c.graph->Run(), S_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * cycle));
        auto t0 = std::chrono::steady_clock::now();
        c.graph->Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "cycle " << cycle;
    }
}
} // namespace

namespace {
TEST(CodecGraph, ProgramStreamVideoOnlyAndM4aAudioOnly) {
    {
        Chain c = Decode("mpeg2.mpg", true);
        auto venc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Mpeg2Video));
        ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", venc, u"In"), S_OK);
        ASSERT_EQ(Configure(venc, false,
                            {{param::kVideoPreset, VT_I4, 2},
                             {param::kRateControl, VT_I4, 1},
                             {param::kBitrate, VT_I4, 2000},
                             {param::kClosedGop, VT_I4, 1}}),
                  S_OK);
        auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::ProgramStream));
        ASSERT_EQ(Configure(mux, false, {{param::kProgramStreamMux, VT_I4, 2}}), S_OK);
        ASSERT_EQ(c.graph->Connect(venc, u"Out", mux, u"Input0"), S_OK);
        std::string out = OutputPath("computer.mpeg");
        auto writer = Add(c, Make<CTestFileWriter>(out));
        ASSERT_EQ(c.graph->Connect(mux, u"Out", writer, u"in"), S_OK);
        HRESULT hr;
        ASSERT_EQ(c.graph->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
        auto p = Probe(out);
        EXPECT_EQ(p["format.format_name"], "mpeg");
        EXPECT_EQ(p["video.codec_name"], "mpeg2video");
        EXPECT_EQ(p["video.width"], "320");
        EXPECT_EQ(p["audio.codec_name"], "");
        EXPECT_EQ(CountFrames(out), 50);
    }
    {
        Chain c = Decode("h264aac.mp4");
        auto discard = Add(c, Make<CCountingSink>(CLSID_FileRenderFilter));
        ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", discard, u"In"), S_OK);
        auto aenc = Add(c, Make<CEncoderFilter>(CEncoderFilter::Kind::Aac));
        ASSERT_EQ(c.graph->Connect(c.adec, u"Out", aenc, u"In"), S_OK);
        auto mux = Add(c, Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4));
        ASSERT_EQ(Configure(mux, true, {{param::kMp4MuxFirst, VT_I4, 0}, {param::kMp4MuxSecond, VT_I4, 0}}),
                  S_OK);
        ASSERT_EQ(Configure(aenc, true, {{param::kBitrate, VT_I4, 18}}), S_OK);
        ASSERT_EQ(c.graph->Connect(aenc, u"Out", mux, u"Input 0"), S_OK);
        std::string out = OutputPath("audio.m4a");
        auto writer = Add(c, Make<CTestFileWriter>(out));
        ASSERT_EQ(c.graph->Connect(mux, u"Output", writer, u"in"), S_OK);
        HRESULT hr;
        ASSERT_EQ(c.graph->RunToEnd(2, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
        auto p = Probe(out);
        EXPECT_EQ(p["video.codec_name"], "");
        EXPECT_EQ(p["audio.codec_name"], "aac");
        EXPECT_EQ(p["audio.bit_rate"].substr(0, 2), "12"); // about 128 kbit/s
        EXPECT_NEAR(Num(p, "audio.duration"), 2.0, 0.05);
    }
}
} // namespace

namespace {
TEST(CodecGraph, AvcDecoderTakesTheSourceFrameRate) {
    Chain c = Decode("h264aac.mp4");
    ComPtr<IModuleConfig> config;
    ASSERT_EQ(c.vdec->QueryInterface(IID_IModuleConfig, config.GetVoidAddress()), S_OK);
    VARIANT timing;
    timing.vt = VT_UI4;
    timing.ulVal = 2;
    ASSERT_EQ(config->SetValue(&param::kDecoderTiming, &timing), S_OK);
    VARIANT fps;
    fps.vt = VT_R8;
    fps.dblVal = 10'000'000.0 / 400'000.0;
    ASSERT_EQ(config->SetValue(&param::kDecoderFrameRate, &fps), S_OK);
    VARIANT reason;
    ASSERT_EQ(config->CommitChanges(&reason), S_OK);
    VARIANT got;
    ASSERT_EQ(config->GetValue(&param::kDecoderFrameRate, &got), S_OK);
    EXPECT_EQ(got.vt, VT_R8);
    EXPECT_DOUBLE_EQ(got.dblVal, 25.0);
    auto sink = Add(c, Make<CCountingSink>(GUID_NULL));
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", sink, u"In"), S_OK);
    HRESULT hr;
    ASSERT_EQ(c.graph->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    EXPECT_EQ(static_cast<CCountingSink*>(sink.Get())->samples.load(), 50);
}
} // namespace

namespace {
TEST(CodecGraph, Mpeg2DecoderTakesDvdSubpictures) {
    auto dec = Make<CDecoderFilter>(CDecoderFilter::Kind::Mpeg2Video);
    ComPtr<IPin> pin = FindPin(dec, u"SubPicture In");
    ASSERT_TRUE(pin);
    PIN_DIRECTION dir;
    ASSERT_EQ(pin->QueryDirection(&dir), S_OK);
    EXPECT_EQ(dir, PINDIR_INPUT);
    mg::CMediaType sub(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE);
    EXPECT_EQ(pin->QueryAccept(&sub), S_OK);
    mg::CMediaType other(MEDIATYPE_Video, MEDIASUBTYPE_H264);
    EXPECT_NE(pin->QueryAccept(&other), S_OK);
    EXPECT_FALSE(FindPin(Make<CDecoderFilter>(CDecoderFilter::Kind::Avc), u"SubPicture In"));
}
} // namespace

namespace {
TEST(CodecGraph, MpegAudioOfAProgramStreamIsDecoded) {
    Chain c = Decode("mpeg2.mpg", true);
    auto adec = Add(c, Make<CDecoderFilter>(CDecoderFilter::Kind::MpegAudio));
    ASSERT_EQ(c.graph->Connect(c.demux, u"Audio", adec, u"In"), S_OK);
    auto vsink = Add(c, Make<CCountingSink>(GUID_NULL));
    auto asink = Add(c, Make<CCountingSink>(GUID_NULL));
    ASSERT_EQ(c.graph->Connect(c.vdec, u"Out", vsink, u"In"), S_OK);
    ASSERT_EQ(c.graph->Connect(adec, u"Out", asink, u"In"), S_OK);
    HRESULT hr;
    ASSERT_EQ(c.graph->RunToEnd(2, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    EXPECT_GT(static_cast<CCountingSink*>(asink.Get())->samples.load(), 50);
}
} // namespace
