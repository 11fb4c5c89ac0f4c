// The built-in effects on blocks of floats: the echo's repeats, the limiter's ceiling, the
// equaliser's band gains, the reverb's tail, and the settings blocks and presets.
#include "Effects.h"

#include "core/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using namespace audioengine;

namespace {

constexpr long kRate = 44100;

// Runs `samples` (interleaved) through the effect in blocks of 1024 frames.
void RunBlocks(CEffectBase& effect, std::vector<float>& samples, long channels) {
    ASSERT_EQ(effect.SetFormat(kRate, channels), S_OK);
    effect.StreamStart();
    const std::size_t block = 1024 * std::size_t(channels);
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const std::size_t n = std::min(block, samples.size() - at);
        SAFEARRAY* sa = SafeArrayCreateVector(VT_R4, 0, ULONG(n));
        void* data = nullptr;
        SafeArrayAccessData(sa, &data);
        std::memcpy(data, samples.data() + at, n * 4);
        SafeArrayUnaccessData(sa);
        SAFEARRAY* out = nullptr;
        ASSERT_EQ(effect.ProcessBlock(sa, &out), S_OK);
        EXPECT_EQ(out, nullptr);
        SafeArrayAccessData(sa, &data);
        std::memcpy(samples.data() + at, data, n * 4);
        SafeArrayUnaccessData(sa);
        SafeArrayDestroy(sa);
    }
}

template <typename T> ComPtr<T> Make() {
    return core::MakeCom<T>();
}

double Rms(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(to - from));
}

ComPtr<IStream> StreamOver(const std::vector<std::uint8_t>& bytes) {
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    buffer->bytes.assign(bytes.begin(), bytes.end());
    return core::MakeCom<core::CMemoryStream>(buffer, 0);
}

std::vector<std::uint8_t> Block(std::uint32_t count, std::uint16_t version, const std::vector<float>& values) {
    std::vector<std::uint8_t> b(6 + 4 * values.size());
    std::memcpy(b.data(), &count, 4);
    std::memcpy(b.data() + 4, &version, 2);
    if (!values.empty())
        std::memcpy(b.data() + 6, values.data(), 4 * values.size());
    return b;
}

} // namespace

TEST(EchoEffect, ImpulseRepeatsAfterTheDelayAtTheWetLevel) {
    auto echo = Make<CEchoEffect>();
    std::vector<float> s(2 * kRate * 2, 0.0f); // 2 s stereo
    const std::size_t at = kRate / 2;
    s[2 * at] = s[2 * at + 1] = 1.0f;
    RunBlocks(*echo, s, 2);
    const std::size_t d = std::size_t(kRate) / 4; // 250 ms
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(s[2 * at + c], 1.0f);
        EXPECT_FLOAT_EQ(s[2 * (at + d) + c], 0.5f);
        EXPECT_FLOAT_EQ(s[2 * (at + 2 * d) + c], 0.2f); // wet x feedback
        EXPECT_FLOAT_EQ(s[2 * (at + d / 2) + c], 0.0f);
    }
}

TEST(OptimizerEffect, LoudToneStaysBelowMinusOneDbfs) {
    for (float amplitude : {0.5f, 1.0f, 4.0f}) {
        SCOPED_TRACE(amplitude);
        auto opt = Make<COptimizerEffect>();
        std::vector<float> s(2 * kRate * 2);
        for (std::size_t i = 0; i < s.size() / 2; ++i)
            s[2 * i] = s[2 * i + 1] = amplitude * float(std::sin(2 * std::numbers::pi * 440.0 * double(i) / kRate));
        RunBlocks(*opt, s, 2);
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, std::pow(10.0f, -1.0f / 20.0f));
        EXPECT_GT(peak, 0.5f); // still loud
    }
}

TEST(EqualizerEffect, BandGainAtItsCentre) {
    struct Case {
        std::size_t band;
        double hz;
        float gainDb;
    };
    for (const Case c : {Case{5, 1000.0, 12.0f}, Case{5, 1000.0, -12.0f}, Case{2, 125.0, 6.0f}, Case{8, 8000.0, -6.0f}}) {
        SCOPED_TRACE(c.hz);
        auto eq = Make<CEqualizerEffect>();
        eq->SetValue(c.band, c.gainDb);
        std::vector<float> s(static_cast<std::size_t>(kRate));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.1f * float(std::sin(2 * std::numbers::pi * c.hz * double(i) / kRate));
        const double before = Rms(s, s.size() / 2, s.size());
        RunBlocks(*eq, s, 1);
        const double db = 20 * std::log10(Rms(s, s.size() / 2, s.size()) / before);
        EXPECT_NEAR(db, c.gainDb, 1.0); // neighbouring bands at 0 dB add nothing
    }
    auto flat = Make<CEqualizerEffect>();
    std::vector<float> s(4096, 0.25f), copy = s;
    RunBlocks(*flat, s, 1);
    EXPECT_EQ(s, copy);
}

TEST(ReverbEffect, LeavesADecayingTail) {
    auto reverb = Make<CReverbEffect>();
    std::vector<float> s(std::size_t(kRate) * 2 * 3, 0.0f);
    s[0] = s[1] = 1.0f;
    RunBlocks(*reverb, s, 2);
    const double early = Rms(s, 2 * std::size_t(kRate) / 10, 2 * std::size_t(kRate) / 2);
    const double late = Rms(s, 4 * std::size_t(kRate), 6 * std::size_t(kRate));
    EXPECT_GT(early, 1e-4);
    EXPECT_LT(late, early);
    bool spread = false; // the channels differ
    for (std::size_t i = 0; i < std::size_t(kRate) && !spread; ++i)
        spread = s[2 * i] != s[2 * i + 1];
    EXPECT_TRUE(spread);
}

TEST(EffectSettings, SaveWritesTheCountedBlockAndLoadReadsExactlyIt) {
    auto echo = Make<CEchoEffect>();
    echo->SetValue(0, 100.0f);
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    ComPtr<IStream> out = core::MakeCom<core::CMemoryStream>(buffer, 0);
    ASSERT_EQ(echo->Save(out.Get()), S_OK);
    ASSERT_EQ(buffer->bytes.size(), 18u);
    EXPECT_EQ(buffer->bytes, Block(18, 1, {100.0f, 0.4f, 0.5f}));
    // A following byte stays where it is for the next reader.
    auto bytes = buffer->bytes;
    bytes.push_back(0xAB);
    auto other = Make<CEchoEffect>();
    ComPtr<IStream> in = StreamOver(bytes);
    ASSERT_EQ(other->Load(in.Get()), S_OK);
    EXPECT_FLOAT_EQ(other->Value(0), 100.0f);
    ULARGE_INTEGER pos{};
    in->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &pos);
    EXPECT_EQ(pos.QuadPart, 18u);
}

TEST(EffectSettings, BadBlocksFailAndLeaveTheEffectAsItWas) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        HRESULT want;
        float delay;
    };
    auto cut = Block(18, 1, {100.0f, 0.4f, 0.5f});
    cut.resize(12);
    const Case cases[] = {
        {"empty", {}, E_FAIL, 250.0f},
        {"count only", {18, 0, 0, 0}, E_FAIL, 250.0f},
        {"cut short", cut, E_FAIL, 250.0f},
        {"count below the header", Block(5, 1, {}), E_FAIL, 250.0f},
        {"count past the limit", Block(5000, 1, {100.0f}), E_FAIL, 250.0f},
        {"unknown version", Block(18, 2, {100.0f, 0.4f, 0.5f}), E_FAIL, 250.0f},
        {"fewer values: defaults", Block(10, 1, {100.0f}), S_OK, 100.0f},
        {"value out of range: clamped", Block(18, 1, {9999.0f, 0.4f, 0.5f}), S_OK, 2000.0f},
        {"NaN: default", Block(18, 1, {std::nanf(""), 0.4f, 0.5f}), S_OK, 250.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto echo = Make<CEchoEffect>();
        ComPtr<IStream> in = StreamOver(c.bytes);
        EXPECT_EQ(echo->Load(in.Get()), c.want);
        EXPECT_FLOAT_EQ(echo->Value(0), c.delay);
    }
}

TEST(EffectPresets, FactoryPresetsLoadTheirValues) {
    auto eq = Make<CEqualizerEffect>();
    ComPtr<IStaticFilterPreset> presets = ComPtr<IUnknown>(eq->GetUnknown()).As<IStaticFilterPreset>();
    ASSERT_TRUE(presets);
    long count = 0;
    ASSERT_EQ(presets->GetPresetCount(&count), S_OK);
    ASSERT_GE(count, 2);
    WCHAR name[100];
    ASSERT_EQ(presets->GetPresetName(1, name, 100), S_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), u"Graves realzados");
    ASSERT_EQ(presets->LoadPreset(1), S_OK);
    EXPECT_FLOAT_EQ(eq->Value(0), 9.0f);
    EXPECT_EQ(presets->LoadPreset(count), E_INVALIDARG);
    WCHAR tiny[4];
    ASSERT_EQ(presets->GetPresetName(1, tiny, 4), S_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(tiny)), u"Gra");
}

TEST(EffectInterfaces, EveryEffectAnswersTheEditingProgramsInterfaces) {
    std::vector<ComPtr<IUnknown>> all = {ComPtr<IUnknown>(Make<CEchoEffect>()->GetUnknown()),
                                         ComPtr<IUnknown>(Make<CReverbEffect>()->GetUnknown()),
                                         ComPtr<IUnknown>(Make<CEqualizerEffect>()->GetUnknown()),
                                         ComPtr<IUnknown>(Make<COptimizerEffect>()->GetUnknown())};
    for (auto& e : all) {
        EXPECT_TRUE(e.As<IAudioEffect>());
        EXPECT_TRUE(e.As<IPersistStream>());
        EXPECT_TRUE(e.As<IStaticFilterPreset>());
        auto persist = e.As<IPersistStream>();
        CLSID clsid{};
        persist->GetClassID(&clsid);
        EXPECT_NE(clsid, GUID{});
    }
}
