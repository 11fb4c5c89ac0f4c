// The audio-engine source and render filters against test doubles of the engine's host and
// device objects.
#include "AudioCoreRenderFilter.h"
#include "AudioCoreSourceFilter.h"
#include "AudioTestDoubles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace readertest;
using readers::CAudioCoreRenderFilter;
using readers::CAudioCoreSourceFilter;

namespace {

template <typename Pred> bool WaitFor(Pred pred, int ms = 5000) {
    for (int i = 0; i < ms / 2; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

class AudioCoreSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        src = core::MakeCom<CAudioCoreSourceFilter>();
        sink = core::MakeCom<Collector>();
        host = core::MakeCom<TestHost>();
        src->QueryInterface(IID_IAudioCoreSource, reinterpret_cast<void**>(&control));
    }
    void TearDown() override { StopAndDisconnect({src.Get(), sink.Get()}); }
    void Run() {
        ASSERT_EQ(sink->Run(0), S_OK);
        ASSERT_EQ(src->Run(0), S_OK);
    }
    ComPtr<CAudioCoreSourceFilter> src;
    ComPtr<Collector> sink;
    ComPtr<TestHost> host;
    ComPtr<IAudioCoreSource> control;
};

TEST_F(AudioCoreSourceTest, RangeOnceDeliversFullBuffersThenTheRestThenEnds) {
    control->SetCallback(host.Get());
    control->SetRange(0, 100000);
    ASSERT_EQ(Pin(src.Get(), u"Output")->Connect(Pin(sink.Get(), u"In"), nullptr), S_OK);
    Run();
    ASSERT_TRUE(WaitFor([&] { return sink->HasSeenEndOfStream(); }));
    std::lock_guard lock(sink->m);
    ASSERT_EQ(sink->lengths.size(), 46u);
    for (std::size_t i = 0; i < 45; ++i)
        EXPECT_EQ(sink->lengths[i], 17640);
    EXPECT_EQ(sink->lengths[45], 775 * 8);
    // The floats are the host's, in order; times follow the frames.
    ASSERT_EQ(sink->bytes.size(), 100000u * 8);
    const auto* f = reinterpret_cast<const float*>(sink->bytes.data());
    for (LONGLONG fr : {0LL, 2204LL, 2205LL, 99999LL}) {
        EXPECT_EQ(f[2 * fr], HostValue(fr, 0));
        EXPECT_EQ(f[2 * fr + 1], HostValue(fr, 1));
    }
    EXPECT_EQ(sink->times[1].first, 2205LL * 10000000 / 44100);
    EXPECT_EQ(sink->times[45].second, sink->times[45].first + 775LL * 10000000 / 44100);
    LONGLONG pos = 0;
    control->GetPosition(&pos);
    EXPECT_EQ(pos, 100000);
    EXPECT_EQ(host->starts, 1);
}

TEST_F(AudioCoreSourceTest, LoopReturnsToTheRangeBeginAfterTheShortBuffer) {
    control->SetCallback(host.Get());
    control->SetRange(0, 100000);
    control->SetLoop(1);
    ASSERT_EQ(Pin(src.Get(), u"Output")->Connect(Pin(sink.Get(), u"In"), nullptr), S_OK);
    Run();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(host->m);
        return host->fills.size() > 50;
    }));
    src->Stop();
    EXPECT_FALSE(sink->HasSeenEndOfStream());
    std::lock_guard lock(host->m);
    EXPECT_EQ(host->fills[45], (std::pair<LONGLONG, ULONG>(99225, 775 * 2)));
    EXPECT_EQ(host->fills[46].first, 0);
    EXPECT_GE(host->stops, 1);
}

TEST_F(AudioCoreSourceTest, SetPositionWrapsIntoTheRangeKeepingPositionsBeforeIt) {
    struct Case {
        LONGLONG begin, end, set, expect;
    } cases[] = {
        {100000, 200000, 250000, 150000}, {100000, 200000, 50000, 50000}, {100000, 200000, 199999, 199999},
        {100000, 200000, 200000, 100000}, {5, 5, 77, 5},                  {0, 10, -3, -3},
    };
    for (const Case& c : cases) {
        control->SetRange(c.begin, c.end);
        control->SetPosition(c.set);
        LONGLONG p = 0;
        control->GetPosition(&p);
        EXPECT_EQ(p, c.expect) << c.begin << ".." << c.end << " set " << c.set;
    }
}

TEST_F(AudioCoreSourceTest, MediaTypesFollowTheHostFormat) {
    control->SetCallback(host.Get());
    ComPtr<IEnumMediaTypes> types;
    ComPtr<IPin> out = Pin(src.Get(), u"Output");
    ASSERT_EQ(out->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* mt[5] = {};
    ULONG got = 0;
    types->Next(5, mt, &got);
    ASSERT_EQ(got, 4u);
    struct Want {
        WORD tag, bits, align;
        DWORD bps;
    } want[] = {{3, 32, 8, 352800}, {1, 24, 6, 264600}, {1, 16, 4, 176400}, {1, 32, 8, 352800}};
    for (int i = 0; i < 4; ++i) {
        mg::CMediaType t(*mt[i]);
        DeleteMediaType(mt[i]);
        EXPECT_EQ(t.majortype, MEDIATYPE_Audio);
        EXPECT_EQ(t.subtype, GUID_NULL);
        auto w = t.GetWaveFormat();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->wFormatTag, want[i].tag);
        EXPECT_EQ(w->wBitsPerSample, want[i].bits);
        EXPECT_EQ(w->nBlockAlign, want[i].align);
        EXPECT_EQ(w->nAvgBytesPerSec, want[i].bps);
        EXPECT_EQ(w->cbSize, 0);
    }
    host->rate = 32000;
    host->channels = 6;
    types = nullptr;
    ASSERT_EQ(out->EnumMediaTypes(&types), S_OK);
    ASSERT_EQ(types->Next(1, mt, &got), S_OK);
    mg::CMediaType t(*mt[0]);
    DeleteMediaType(mt[0]);
    EXPECT_EQ(t.GetWaveFormat()->nSamplesPerSec, 32000u);
    EXPECT_EQ(t.GetWaveFormat()->nChannels, 6);
}

TEST_F(AudioCoreSourceTest, SixteenBitConnectionConvertsTheHostFloats) {
    control->SetCallback(host.Get());
    control->SetRange(10, 3000);
    mg::CMediaType pcm = mg::MakePcmAudioType(44100, 2, 16);
    pcm.SetSubtype(GUID_NULL);
    ASSERT_EQ(Pin(src.Get(), u"Output")->Connect(Pin(sink.Get(), u"In"), &pcm), S_OK);
    Run();
    ASSERT_TRUE(WaitFor([&] { return sink->HasSeenEndOfStream(); }));
    std::lock_guard lock(sink->m);
    ASSERT_EQ(sink->bytes.size(), 2990u * 4);
    const auto* s = reinterpret_cast<const std::int16_t*>(sink->bytes.data());
    for (int i = 0; i < 2990 * 2; i += 97) {
        double v = HostValue(10 + i / 2, i % 2) * 32767.0;
        EXPECT_NEAR(s[i], v, 0.5 + 1e-9) << i;
    }
}

class AudioCoreRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rend = core::MakeCom<CAudioCoreRenderFilter>();
        device = core::MakeCom<TestDevice>();
        host = core::MakeCom<TestHost>();
        rend->SetDevice(device.Get());
        alloc = mg::CMemAllocator::Create();
        ALLOCATOR_PROPERTIES want{2, 65536, 1, 0}, got{};
        alloc->SetProperties(&want, &got);
        alloc->Commit();
    }
    void TearDown() override { alloc->Decommit(); }
    void Connect(const mg::CMediaType& mt) { ASSERT_EQ(rend->SetMediaType(mt), S_OK); }
    // Renders one sample holding `data`.
    void Render(const void* data, long bytes) {
        ComPtr<IMediaSample> s;
        ASSERT_EQ(alloc->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
        BYTE* p = nullptr;
        s->GetPointer(&p);
        std::memcpy(p, data, std::size_t(bytes));
        s->SetActualDataLength(bytes);
        ASSERT_EQ(rend->DoRenderSample(s.Get()), S_OK);
    }
    ComPtr<CAudioCoreRenderFilter> rend;
    ComPtr<TestDevice> device;
    ComPtr<TestHost> host;
    ComPtr<IMemAllocator> alloc;
};

mg::CMediaType FloatType(DWORD rate, WORD channels) {
    mg::CMediaType mt = mg::MakePcmAudioType(rate, channels, 32);
    WAVEFORMATEX w = *mt.GetWaveFormat();
    w.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    mt.WriteFormat(w, FORMAT_WaveFormatEx);
    return mt;
}

TEST_F(AudioCoreRenderTest, MaskOneTakesChannelZeroFromTheStreamAndChannelOneFromTheHost) {
    Connect(mg::MakePcmAudioType(44100, 2, 16));
    EXPECT_EQ(device->rate, 44100);
    EXPECT_EQ(device->channels, 2);
    rend->SetHost(host.Get(), 1000, 1003, 0);
    rend->SetChannelMask(1);
    std::int16_t pcm[] = {32767, 100, -32767, 200, 16384, 300, 0, 400, 0, 500};
    Render(pcm, sizeof pcm);
    ASSERT_EQ(device->blocks.size(), 1u);
    const auto& b = device->blocks[0];
    ASSERT_EQ(b.size(), 10u);
    EXPECT_FLOAT_EQ(b[0], 1.0f);
    EXPECT_FLOAT_EQ(b[2], -1.0f);
    EXPECT_FLOAT_EQ(b[4], float(16384 / 32767.0));
    // The host has 3 frames left in the range; the rest of its channel is silent.
    ASSERT_EQ(host->fills.size(), 1u);
    EXPECT_EQ(host->fills[0], (std::pair<LONGLONG, ULONG>(1000, 6)));
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(b[std::size_t(2 * j + 1)], HostValue(1000 + j, 1));
    EXPECT_EQ(b[7], 0.0f);
    EXPECT_EQ(b[9], 0.0f);
}

TEST_F(AudioCoreRenderTest, MaskAllOnesDoesNotAskTheHostButAdvancesItsPosition) {
    Connect(FloatType(48000, 2));
    rend->SetHost(host.Get(), 0, 100, 1);
    float f[2 * 60];
    for (int i = 0; i < 120; ++i)
        f[i] = float(i) / 200.0f;
    Render(f, sizeof f); // position 0 -> 60
    Render(f, sizeof f); // 60 -> 120, looped to 20
    EXPECT_TRUE(host->fills.empty());
    ASSERT_EQ(device->blocks.size(), 2u);
    EXPECT_EQ(std::memcmp(device->blocks[0].data(), f, sizeof f), 0);
    rend->SetChannelMask(2);
    Render(f, sizeof f);
    ASSERT_EQ(host->fills.size(), 1u);
    EXPECT_EQ(host->fills[0].first, 20);
}

TEST_F(AudioCoreRenderTest, MaskZeroSendsOnlyTheHostsAudio) {
    Connect(FloatType(44100, 2));
    rend->SetHost(host.Get(), 0, 1000, 0);
    rend->SetChannelMask(0);
    float f[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    Render(f, sizeof f);
    ASSERT_EQ(device->blocks.size(), 1u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(device->blocks[0][std::size_t(i)], HostValue(i / 2, i % 2));
}

TEST_F(AudioCoreRenderTest, InputTypes) {
    auto ext = [](const GUID& sub, WORD bits) {
        WAVEFORMATEXTENSIBLE x{};
        x.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        x.Format.nChannels = 2;
        x.Format.nSamplesPerSec = 48000;
        x.Format.wBitsPerSample = bits;
        x.Format.nBlockAlign = WORD(bits / 8 * 2);
        x.Format.nAvgBytesPerSec = 48000u * x.Format.nBlockAlign;
        x.Format.cbSize = 22;
        x.Samples.wValidBitsPerSample = bits;
        x.dwChannelMask = 3;
        x.SubFormat = sub;
        mg::CMediaType mt(MEDIATYPE_Audio, sub);
        mt.WriteFormat(x, FORMAT_WaveFormatEx);
        return mt;
    };
    EXPECT_EQ(rend->CheckMediaType(ext(KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, 32)), S_OK);
    EXPECT_EQ(rend->CheckMediaType(ext(KSDATAFORMAT_SUBTYPE_PCM, 24)), S_OK);
    EXPECT_EQ(rend->CheckMediaType(ext(MEDIASUBTYPE_DOLBY_AC3, 16)), E_INVALIDARG);
    mg::CMediaType video(MEDIATYPE_Video);
    EXPECT_EQ(rend->CheckMediaType(video), E_INVALIDARG);
    // A block alignment smaller than the samples would make the conversion read past the data.
    mg::CMediaType bad = mg::MakePcmAudioType(44100, 2, 16);
    WAVEFORMATEX w = *bad.GetWaveFormat();
    w.nBlockAlign = 2;
    bad.WriteFormat(w, FORMAT_WaveFormatEx);
    EXPECT_EQ(rend->CheckMediaType(bad), E_INVALIDARG);

    Connect(ext(KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, 32));
    short bits = 0, ch = 0;
    long bps = 0, rate = 0;
    rend->GetBitsPerSample(&bits);
    rend->GetChannels(&ch);
    rend->GetAvgBytesPerSec(&bps);
    rend->GetSamplesPerSec(&rate);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(ch, 2);
    EXPECT_EQ(bps, 384000);
    EXPECT_EQ(rate, 48000);
    float f[4] = {0.25f, -0.25f, 0.5f, -0.5f};
    Render(f, sizeof f); // used as float: copied unchanged
    ASSERT_EQ(device->blocks.size(), 1u);
    EXPECT_EQ(std::memcmp(device->blocks[0].data(), f, sizeof f), 0);
}

TEST(AudioCoreChain, SourceIntoRendererReachesTheDeviceAndStopResetsThePosition) {
    auto src = core::MakeCom<CAudioCoreSourceFilter>();
    auto rend = core::MakeCom<CAudioCoreRenderFilter>();
    auto host = core::MakeCom<TestHost>();
    auto device = core::MakeCom<TestDevice>();
    src->SetCallback(host.Get());
    src->SetRange(0, 5000);
    rend->SetDevice(device.Get());
    auto other = core::MakeCom<TestHost>();
    rend->SetHost(other.Get(), 0, 5000, 0);
    ASSERT_EQ(Pin(src.Get(), u"Output")->Connect(Pin(rend.Get(), u"In"), nullptr), S_OK);
    ASSERT_EQ(rend->Run(0), S_OK);
    ASSERT_EQ(src->Run(0), S_OK);
    ASSERT_TRUE(WaitFor([&] { return rend->HasSeenEndOfStream(); }));
    StopAndDisconnect({src.Get(), rend.Get()});
    std::size_t floats = 0;
    for (const auto& b : device->blocks)
        floats += b.size();
    EXPECT_EQ(floats, 10000u);
    EXPECT_EQ(device->blocks[0][3], HostValue(1, 1));
    EXPECT_EQ(device->starts, 1);
    EXPECT_EQ(device->stops, 1);
    EXPECT_TRUE(other->fills.empty()); // mask -1 after SetHost
}

} // namespace
