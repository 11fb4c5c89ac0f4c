// The resampler when nothing needs converting: the decoded sound of a fixture reaches the sink
// through it byte for byte as it does without it, timed from the first start by the samples
// delivered; a real conversion still converts.
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "Fixtures.h"
#include "ParameterIds.h"
#include "ResamplerFilter.h"
#include "TestGraph.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace codecs;
using namespace codecs::test;

namespace {

constexpr CLSID kRecorderClsid = MakeGuid("{0E1F7A52-3C4D-4B6A-9E8F-1A2B3C4D5E62}");

// Keeps every PCM byte and every sample's times.
class CPcmRecorder final : public mg::CBaseRenderer {
public:
    CPcmRecorder() : mg::CBaseRenderer(u"PCM Recorder", kRecorderClsid, u"In", u"In") {}
    HRESULT CheckMediaType(const mg::CMediaType& mt) override {
        return mt.majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        REFERENCE_TIME start = 0, stop = 0;
        const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
        std::lock_guard lock(mutex);
        bytes.insert(bytes.end(), data, data + sample->GetActualDataLength());
        times.push_back({timed ? start : -1, timed ? stop : -1, sample->GetActualDataLength()});
        return S_OK;
    }
    bool UsesClock() override { return false; }

    struct Times {
        REFERENCE_TIME start, stop;
        long length;
    };
    std::mutex mutex;
    std::vector<BYTE> bytes;
    std::vector<Times> times;
    int rate = 0, channels = 0;
};

template <typename T, typename... A> ComPtr<T> MakeFilter(A&&... a) {
    return core::MakeCom<T>(std::forward<A>(a)...);
}

IBaseFilter* Base(mg::CBaseFilter* f) {
    return static_cast<IBaseFilter*>(f);
}

HRESULT SetRate(IBaseFilter* f, ULONG rate, ULONG channels) {
    ComPtr<IModuleConfig> config;
    if (FAILED(f->QueryInterface(IID_IModuleConfig, config.GetVoidAddress())))
        return E_FAIL;
    VARIANT v;
    v.vt = VT_UI4;
    v.ulVal = rate;
    if (HRESULT hr = config->SetValue(&param::kSampleRate, &v); FAILED(hr))
        return hr;
    v.ulVal = channels;
    if (HRESULT hr = config->SetValue(&param::kOutputChannels, &v); FAILED(hr))
        return hr;
    VARIANT reason;
    return config->CommitChanges(&reason);
}

// The fixture's AAC decoded into a recorder, through a resampler when `rate` >= 0.
ComPtr<CPcmRecorder> Decode(int rate, ULONG channels = 0) {
    auto graph = core::MakeCom<CTestGraph>();
    auto source = MakeFilter<CTestFileSource>();
    EXPECT_EQ(source->Load(Fixture("h264aac.mp4")), S_OK);
    auto demux = MakeFilter<CDemultiplexerFilter>(DemuxFamily::Mp4);
    auto decoder = MakeFilter<CDecoderFilter>(CDecoderFilter::Kind::Aac);
    auto recorder = MakeFilter<CPcmRecorder>();
    for (IBaseFilter* f : {Base(source.Get()), Base(demux.Get()), Base(decoder.Get()), Base(recorder.Get())})
        graph->AddFilter(f, nullptr);
    EXPECT_EQ(graph->Connect(source.Get(), u"Output", demux.Get(), u"Input"), S_OK);
    EXPECT_EQ(graph->Connect(demux.Get(), u"Audio", decoder.Get(), u"In"), S_OK);
    if (rate >= 0) {
        auto resampler = MakeFilter<CResamplerFilter>();
        graph->AddFilter(resampler.Get(), nullptr);
        EXPECT_EQ(SetRate(resampler.Get(), ULONG(rate), channels), S_OK);
        EXPECT_EQ(graph->Connect(decoder.Get(), u"Out", resampler.Get(), u"In"), S_OK);
        EXPECT_EQ(graph->Connect(resampler.Get(), u"Out", recorder.Get(), u"In"), S_OK);
    } else {
        EXPECT_EQ(graph->Connect(decoder.Get(), u"Out", recorder.Get(), u"In"), S_OK);
    }
    ComPtr<IPin> in = FindPin(recorder.Get(), u"In");
    AM_MEDIA_TYPE mt{};
    if (in && SUCCEEDED(in->ConnectionMediaType(&mt))) {
        const mg::CMediaType type(mt);
        recorder->rate = int(type.GetWaveFormat()->nSamplesPerSec);
        recorder->channels = type.GetWaveFormat()->nChannels;
        FreeMediaType(mt);
    }
    HRESULT hr = S_OK;
    EXPECT_EQ(graph->RunToEnd(1, &hr), EC_COMPLETE);
    return recorder;
}

TEST(ResamplerFilter, EqualFormatPassesTheSoundOnUnchanged) {
    const ComPtr<CPcmRecorder> direct = Decode(-1);
    ASSERT_GT(direct->bytes.size(), 0u);
    ASSERT_GT(direct->rate, 0);
    struct Case {
        const char* what;
        int rate;
        ULONG channels;
    };
    for (const Case& c : {Case{"rate kept", 0, 0}, Case{"the same rate asked for", direct->rate, 0},
                          Case{"the same channels asked for", direct->rate, ULONG(direct->channels)}}) {
        SCOPED_TRACE(c.what);
        const ComPtr<CPcmRecorder> through = Decode(c.rate, c.channels);
        EXPECT_EQ(through->rate, direct->rate);
        EXPECT_EQ(through->channels, direct->channels);
        EXPECT_TRUE(through->bytes == direct->bytes) << through->bytes.size() << " bytes against "
                                                     << direct->bytes.size();
        // Times run on from the first start by the samples delivered, with no gap or overlap.
        ASSERT_FALSE(through->times.empty());
        const REFERENCE_TIME first = through->times.front().start;
        EXPECT_EQ(first, direct->times.front().start);
        const long long rate = through->rate;
        auto hundredNs = [rate](long long frames) { return (frames * 10'000'000 + rate / 2) / rate; };
        long long samples = 0;
        for (const auto& t : through->times) {
            const long long frames = t.length / (2 * through->channels);
            EXPECT_EQ(t.start, first + hundredNs(samples));
            EXPECT_EQ(t.stop, t.start + hundredNs(frames));
            samples += frames;
        }
    }
}

TEST(ResamplerFilter, OtherRateIsStillConverted) {
    const ComPtr<CPcmRecorder> direct = Decode(-1);
    const int other = direct->rate == 48000 ? 44100 : 48000;
    const ComPtr<CPcmRecorder> converted = Decode(other);
    EXPECT_EQ(converted->rate, other);
    const double expected = double(direct->bytes.size()) * other / direct->rate;
    EXPECT_NEAR(double(converted->bytes.size()), expected, expected * 0.01);
}

} // namespace
