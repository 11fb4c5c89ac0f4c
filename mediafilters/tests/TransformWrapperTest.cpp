// The transform wrapper with the built-in gain effect and with a test effect that hands back
// more frames than it got: levels (sox), the format announced to an effect set after
// connection, chunked delivery with continuing times, the flushed tail, persistence and the
// forwarded presets and pages.
#include "TransformWrapper.h"
#include "FilterHarness.h"
#include "FloatBlock.h"
#include "GainEffect.h"

#include "core/ComObject.h"
#include "core/MemoryStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>

using namespace wbtest;
using namespace wexbridge;

namespace {

// Repeats every frame three times, and leaves `tailFrames` frames of silence at the end.
class CTripleEffect : public core::ComObject<IEffectPlugin> {
public:
    explicit CTripleEffect(long channels, long tailFrames) : channels_(channels), tail_(tailFrames) {}
    STDMETHODIMP ProcessBlock(SAFEARRAY* input, SAFEARRAY** output) override {
        FloatBlock in = FloatBlock::Adopt(nullptr);
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(input, 1, &lo);
        SafeArrayGetUBound(input, 1, &hi);
        std::size_t n = std::size_t(hi - lo + 1);
        void* src = nullptr;
        SafeArrayAccessData(input, &src);
        FloatBlock out(n * 3);
        float* d = out.Data();
        const float* s = static_cast<const float*>(src);
        for (std::size_t f = 0; f < n / std::size_t(channels_); ++f)
            for (int r = 0; r < 3; ++r)
                for (long c = 0; c < channels_; ++c)
                    d[(f * 3 + std::size_t(r)) * std::size_t(channels_) + std::size_t(c)] =
                        s[f * std::size_t(channels_) + std::size_t(c)];
        SafeArrayUnaccessData(input);
        SAFEARRAY* a = nullptr;
        SafeArrayCopy(out.Get(), &a);
        *output = a;
        return S_OK;
    }
    STDMETHODIMP Flush(SAFEARRAY** output) override {
        *output = SafeArrayCreateVector(VT_R4, 0, ULONG(tail_ * channels_));
        return S_OK;
    }
    STDMETHODIMP GetPages(CAUUID* pages) override {
        pages->cElems = 1;
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
        pages->pElems[0] = CLSID_GainEffect;
        return S_OK;
    }
    STDMETHODIMP StreamStart() override {
        ++starts;
        return S_OK;
    }
    STDMETHODIMP SetFormat(long, long) override { return S_OK; }
    STDMETHODIMP Save(IStream*) override { return S_OK; }
    STDMETHODIMP Load(IStream*) override {
        ++loads;
        return S_OK;
    }
    STDMETHODIMP GetSize(ULONG* bytes) override {
        *bytes = 7;
        return S_OK;
    }
    std::atomic<int> starts{0}, loads{0};

private:
    long channels_, tail_;
};

std::vector<Captured> RunWrapper(CTransformWrapper* wrapper, const mg::CMediaType& type,
                                 std::vector<Chunk> chunks, long bufferSize) {
    auto src = core::MakeCom<CChunkSource>(type, std::move(chunks), bufferSize);
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), wrapper, sink.Get()};
    EXPECT_EQ(ConnectChain(chain), S_OK);
    EXPECT_TRUE(RunChain(chain, sink.Get()));
    auto samples = sink->Samples();
    Teardown(chain);
    return samples;
}

} // namespace

TEST(TransformWrapper, GainEffectSetAfterConnectionLearnsTheFormatAndHalvesTheLevel) {
    auto wrapper = core::MakeCom<CTransformWrapper>();
    auto tone = ToneS16(32000, 32000, 0.5);
    auto src = core::MakeCom<CChunkSource>(PcmType(32000, 2, 16), Chunks(tone, 12800, 32000, 4));
    auto sink = core::MakeCom<CCaptureRenderer>();
    std::vector<IBaseFilter*> chain{src.Get(), wrapper.Get(), sink.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    auto gain = core::MakeCom<CGainEffect>();
    ASSERT_EQ(wrapper->SetTransform(static_cast<IEffectPlugin*>(gain.Get())), S_OK);
    EXPECT_EQ(gain->SampleRate(), 32000);
    EXPECT_EQ(gain->Channels(), 2);
    ASSERT_TRUE(RunChain(chain, sink.Get()));
    auto out = sink->AllBytes();
    Teardown(chain);
    ASSERT_EQ(out.size(), tone.size());
    std::string dir = ScratchDir("wrapgain");
    auto write = [&](const std::string& name, const std::vector<BYTE>& b) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    write("in.raw", tone);
    write("out.raw", out);
    auto rms = [&](const std::string& name) {
        std::string text;
        RunCommand("sox -t s16 -r 32000 -c 2 '" + dir + "/" + name + "' -n stats 2>&1", &text);
        return std::stod(text.substr(text.find("RMS lev dB") + 10));
    };
    EXPECT_NEAR(rms("out.raw") - rms("in.raw"), -6.02, 0.02);
    std::filesystem::remove_all(dir);
}

TEST(TransformWrapper, TwentyFourBitAudioIsConverted) {
    auto wrapper = core::MakeCom<CTransformWrapper>();
    auto gain = core::MakeCom<CGainEffect>();
    wrapper->SetTransform(static_cast<IEffectPlugin*>(gain.Get()));
    auto out = RunWrapper(wrapper.Get(), PcmType(8000, 1, 24),
                          {{{0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, 0, 10}}, 4096);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, (std::vector<BYTE>{0x00, 0x00, 0x20, 0x00, 0x00, 0xE0}));
}

TEST(TransformWrapper, LongerOutputGoesOutInChunksWithContinuingTimesAndTheTailAtTheEnd) {
    auto wrapper = core::MakeCom<CTransformWrapper>();
    auto effect = core::MakeCom<CTripleEffect>(2, 100);
    wrapper->SetTransform(static_cast<IEffectPlugin*>(effect.Get()));
    // Two input buffers of 1,000 frames (4,000 bytes, the buffer size) at 8 kHz, 16-bit stereo.
    auto tone = ToneS16(8000, 2000, 0.5);
    auto chunks = Chunks(tone, 4000, 8000, 4);
    chunks[0].start += 1000000; // a stream that does not start at 0
    chunks[0].stop += 1000000;
    chunks[1].start += 1000000;
    chunks[1].stop += 1000000;
    auto out = RunWrapper(wrapper.Get(), PcmType(8000, 2, 16), chunks, 4000);
    EXPECT_EQ(effect->starts.load(), 1);
    ASSERT_EQ(out.size(), 7u); // three buffers per input buffer, then the tail
    // The first chunk of each input buffer keeps that buffer's start; the extra chunks and the
    // tail continue from the chunk before.
    REFERENCE_TIME t = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || i == 3)
            EXPECT_EQ(out[i].start, chunks[i / 3].start) << i;
        else
            EXPECT_EQ(out[i].start, t) << i;
        std::size_t frames = out[i].bytes.size() / 4;
        EXPECT_EQ(frames, i < 6 ? 1000u : 100u);
        EXPECT_EQ(out[i].stop - out[i].start, REFERENCE_TIME(frames) * UNITS / 8000);
        t = out[i].stop;
    }
    // The first frame of the input appears three times at the start of the output.
    EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + 4, out[0].bytes.begin() + 4));
    EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + 4, out[0].bytes.begin() + 8));
    EXPECT_TRUE(std::all_of(out[6].bytes.begin(), out[6].bytes.end(), [](BYTE b) { return b == 0; }));
}

TEST(TransformWrapper, PersistenceIsKeyedByTheWrappersClassIdentifier) {
    auto wrapper = core::MakeCom<CTransformWrapper>();
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    auto stream = core::MakeCom<core::CMemoryStream>(buffer);
    // Without an effect nothing is touched.
    EXPECT_EQ(wrapper->Save(stream, TRUE), S_OK);
    EXPECT_EQ(wrapper->Load(stream), S_OK);
    ULARGE_INTEGER size{};
    EXPECT_EQ(wrapper->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 0u);
    EXPECT_TRUE(buffer->bytes.empty());

    auto gain = core::MakeCom<CGainEffect>();
    gain->SetGain(0.25f);
    wrapper->SetTransform(static_cast<IEffectPlugin*>(gain.Get()));
    ASSERT_EQ(wrapper->Save(stream, TRUE), S_OK);
    ASSERT_EQ(buffer->bytes.size(), 20u);
    auto id = core::GuidToBytes(CLSID_TransformWrapper);
    EXPECT_TRUE(std::equal(id.begin(), id.end(), buffer->bytes.begin()));
    EXPECT_EQ(wrapper->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 20u);

    gain->SetGain(1.0f);
    auto reread = core::MakeCom<core::CMemoryStream>(buffer);
    ASSERT_EQ(wrapper->Load(reread), S_OK);
    EXPECT_EQ(gain->Gain(), 0.25f);

    auto effect = core::MakeCom<CTripleEffect>(2, 0);
    wrapper->SetTransform(static_cast<IEffectPlugin*>(effect.Get()));
    auto other = std::make_shared<core::CMemoryStream::Buffer>();
    other->bytes.assign(20, 0xAB);
    auto wrong = core::MakeCom<core::CMemoryStream>(other);
    EXPECT_EQ(wrapper->Load(wrong), E_FAIL);
    EXPECT_EQ(effect->loads.load(), 0);
}

TEST(TransformWrapper, PresetsPagesAndWindowLinkAreForwarded) {
    auto wrapper = core::MakeCom<CTransformWrapper>();
    long count = -1;
    EXPECT_EQ(wrapper->GetPresetCount(&count), E_NOINTERFACE);
    EXPECT_EQ(wrapper->ConnectGUI(1, 2), E_FAIL);
    CAUUID pages{7, nullptr};
    EXPECT_EQ(wrapper->GetPages(&pages), S_OK);
    EXPECT_EQ(pages.cElems, 0u);

    auto gain = core::MakeCom<CGainEffect>();
    wrapper->SetTransform(static_cast<IEffectPlugin*>(gain.Get()));
    EXPECT_EQ(wrapper->GetPresetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    WCHAR name[16] = {};
    EXPECT_EQ(wrapper->GetPresetName(1, name, 16), S_OK);
    EXPECT_EQ(std::u16string(name), u"Half");
    EXPECT_EQ(wrapper->LoadPreset(0), S_OK);
    EXPECT_EQ(gain->Gain(), 0.0f);
    EXPECT_EQ(wrapper->ConnectGUI(1, 2), S_OK);

    auto effect = core::MakeCom<CTripleEffect>(2, 0); // no presets, no window link
    wrapper->SetTransform(static_cast<IEffectPlugin*>(effect.Get()));
    EXPECT_EQ(wrapper->GetPresetCount(&count), E_NOINTERFACE);
    EXPECT_EQ(wrapper->SetGUIState(1), E_FAIL);
    ASSERT_EQ(wrapper->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_EQ(pages.pElems[0], CLSID_GainEffect);
    CoTaskMemFree(pages.pElems);

    // Not an effect: refused; null: no effect.
    auto notEffect = core::MakeCom<core::CMemoryStream>(std::make_shared<core::CMemoryStream::Buffer>());
    EXPECT_EQ(wrapper->SetTransform(static_cast<IStream*>(notEffect.Get())), E_NOINTERFACE);
    EXPECT_EQ(wrapper->SetTransform(nullptr), S_OK);
    EXPECT_EQ(wrapper->GetPresetCount(&count), E_NOINTERFACE);
}
