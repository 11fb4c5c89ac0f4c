// The engine, its import filters and clip objects, created by class identifier from the registered
// server: which filter takes which file, decoded samples against ffmpeg's, the decoded audio
// belonging to its own task, and the task's life.
#include "AudioFixtures.h"

#include "audioengine/AudioEngine.h"
#include "com/Com.h"
#include "core/Automation.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace audioengine::test {
namespace {

template <typename I> ComPtr<I> Make(REFCLSID clsid) {
    ComPtr<I> p;
    EXPECT_EQ(com::CreateInstance(clsid, p), S_OK);
    return p;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterAudioEngine());
        engine = Make<IAudioCoreEngine>(CLSID_AudioCoreEngine);
        ASSERT_TRUE(engine);
        ASSERT_EQ(engine->QueryInterface(IID_IAudioDevice, device.GetVoidAddress()), S_OK);
    }

    // Opens path with the filter and runs its task to the end; the task's result.
    HRESULT RunImport(REFCLSID filterClass, const std::string& path) {
        ComPtr<IAudioImportFilter> unused;
        return RunImport(filterClass, path, unused);
    }
    HRESULT RunImport(REFCLSID filterClass, const std::string& path, ComPtr<IAudioImportFilter>& keep) {
        ComPtr<IAudioImportFilter> filter = Make<IAudioImportFilter>(filterClass);
        core::Bstr p = core::Bstr::FromUtf8(path);
        if (HRESULT hr = filter->Open(p, device.Get()); FAILED(hr))
            return hr;
        short type = 0;
        filter.As<IAudioImportFormat>()->GetSampleType(&type);
        engine->PrepareImport(type, 0);
        ComPtr<IAudioImportTask> task = filter.As<IAudioImportTask>();
        if (HRESULT hr = task->Start(); FAILED(hr))
            return hr;
        WaitEnd(task.Get());
        HRESULT result = E_UNEXPECTED;
        task->GetResult(&result);
        keep = filter;
        return result;
    }

    static void WaitEnd(IAudioImportTask* task) {
        VARIANT_BOOL running = VARIANT_TRUE;
        while (SUCCEEDED(task->IsRunning(&running)) && running == VARIANT_TRUE)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Every sample of an IAudioBuffer, read block by block.
    static std::vector<float> ReadAll(IUnknown* audio) {
        ComPtr<IAudioBuffer> buffer;
        audio->QueryInterface(IID_IAudioBuffer, buffer.GetVoidAddress());
        std::vector<float> out;
        for (;;) {
            SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, 1024);
            HRESULT hr = buffer->ReadBlock(0, 0, &block);
            const ULONG n = block->rgsabound[0].cElements;
            void* raw = nullptr;
            SafeArrayAccessData(block, &raw);
            out.insert(out.end(), static_cast<float*>(raw), static_cast<float*>(raw) + n);
            SafeArrayUnaccessData(block);
            SafeArrayDestroy(block);
            if (hr != S_OK || n == 0)
                return out;
        }
    }

    ComPtr<IAudioCoreEngine> engine;
    ComPtr<IAudioDevice> device;
};

TEST_F(AudioEngineTest, RegistrationListsBothFiltersByClassIdentifier) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::string> data;
    for (DWORD i = 0;; ++i) {
        char name[256], value[256];
        DWORD nameLen = sizeof name, valueLen = sizeof value, type = 0;
        if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(value), &valueLen) !=
            ERROR_SUCCESS)
            break;
        EXPECT_EQ(type, DWORD(REG_SZ));
        data.emplace_back(value);
    }
    RegCloseKey(key);
    EXPECT_NE(std::find(data.begin(), data.end(), core::GuidToString(CLSID_SndFileImportFilter)), data.end());
    EXPECT_NE(std::find(data.begin(), data.end(), core::GuidToString(CLSID_FFmpegImportFilter)), data.end());
}

TEST_F(AudioEngineTest, WhichFilterAcceptsWhichFile) {
    struct Case {
        const char* fixture;
        bool sndfile, ffmpeg;
    } cases[] = {
        {"tone.wav", true, true},    {"tone.flac", true, true},  {"three.wav", true, true},
        {"stereo.mp3", false, true}, {"text.mp3", false, false},
    };
    auto snd = Make<IAudioImportFilter>(CLSID_SndFileImportFilter);
    auto ff = Make<IAudioImportFilter>(CLSID_FFmpegImportFilter);
    short ps = 0, pf = 0;
    snd->GetPriority(&ps);
    ff->GetPriority(&pf);
    EXPECT_EQ(ps, 10);
    EXPECT_EQ(pf, 0);
    for (const Case& c : cases) {
        core::Bstr path = core::Bstr::FromUtf8(Fixture(c.fixture));
        EXPECT_EQ(snd->TestFile(path) == S_OK, c.sndfile) << c.fixture;
        EXPECT_EQ(ff->TestFile(path) == S_OK, c.ffmpeg) << c.fixture;
    }
    core::Bstr missing = core::Bstr::FromUtf8(ScratchFolder("missing") + "/none.wav");
    EXPECT_NE(snd->TestFile(missing), S_OK);
    EXPECT_NE(ff->TestFile(missing), S_OK);
}

TEST_F(AudioEngineTest, DecodedSamplesMatchFfmpeg) {
    struct Case {
        const char* fixture;
        CLSID filter;
        long rate;
        short channels, sampleType;
    } cases[] = {
        {"tone.flac", CLSID_SndFileImportFilter, 44100, 1, AUDIO_SAMPLE_16BIT},
        {"tone.wav", CLSID_FFmpegImportFilter, 44100, 1, AUDIO_SAMPLE_16BIT},
        {"stereo.mp3", CLSID_FFmpegImportFilter, 44100, 2, AUDIO_SAMPLE_FLOAT},
        {"three.wav", CLSID_SndFileImportFilter, 48000, 3, AUDIO_SAMPLE_16BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ComPtr<IAudioImportFilter> filter;
        ASSERT_EQ(RunImport(c.filter, Fixture(c.fixture), filter), S_OK);
        long rate = 0;
        short channels = 0, type = 0;
        auto format = filter.As<IAudioImportFormat>();
        format->GetFormat(&rate, &channels);
        format->GetSampleType(&type);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(type, c.sampleType);
        ComPtr<IUnknown> decoded;
        ASSERT_EQ(engine->GetDecodedAudio(decoded.GetAddressOf()), S_OK);
        // Into a clip object, as the import does it.
        auto clip = Make<IAudioClip>(CLSID_AudioClipObject);
        clip->SetFormat(rate, channels, type);
        clip->SetInfo(nullptr, nullptr);
        clip->BeginUpdate();
        LONGLONG length = 0;
        decoded.As<IAudioBuffer>()->GetLength(&length);
        EXPECT_EQ(clip->CopyFrom(decoded.Get(), 0, length), S_OK);
        clip->EndUpdate();
        LONGLONG clipLength = 0;
        clip.As<IAudioBuffer>()->GetLength(&clipLength);
        EXPECT_EQ(clipLength, length);
        const std::vector<float> ours = ReadAll(clip.Get());
        const std::vector<float> theirs = FfmpegFloats(Fixture(c.fixture));
        ASSERT_EQ(ours.size(), theirs.size());
        EXPECT_EQ(LONGLONG(ours.size()), length * channels);
        double worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, double(std::fabs(ours[i] - theirs[i])));
        EXPECT_LE(worst, 1e-4);
    }
}

TEST_F(AudioEngineTest, DecodedAudioBelongsToTheTaskThatMadeIt) {
    ASSERT_EQ(RunImport(CLSID_SndFileImportFilter, Fixture("tone.flac")), S_OK);
    ComPtr<IUnknown> first;
    ASSERT_EQ(engine->GetDecodedAudio(first.GetAddressOf()), S_OK);

    // A cancelled task leaves no audio, not the previous decode's.
    auto filter = Make<IAudioImportFilter>(CLSID_FFmpegImportFilter);
    core::Bstr path = core::Bstr::FromUtf8(Fixture("stereo.mp3"));
    ASSERT_EQ(filter->Open(path, device.Get()), S_OK);
    engine->PrepareImport(AUDIO_SAMPLE_FLOAT, 0);
    auto task = filter.As<IAudioImportTask>();
    task->Cancel(); // asked before the worker decodes anything
    ASSERT_EQ(task->Start(), S_OK);
    WaitEnd(task.Get());
    HRESULT result = S_OK;
    task->GetResult(&result);
    EXPECT_EQ(result, E_ABORT);
    ComPtr<IUnknown> after;
    EXPECT_EQ(engine->GetDecodedAudio(after.GetAddressOf()), E_FAIL);
    EXPECT_FALSE(after);
    // A task runs once; an unopened filter has no task to start.
    EXPECT_EQ(task->Start(), E_UNEXPECTED);
    auto fresh = Make<IAudioImportFilter>(CLSID_FFmpegImportFilter);
    EXPECT_EQ(fresh.As<IAudioImportTask>()->Start(), E_UNEXPECTED);
    // PrepareImport alone forgets an earlier decode as well.
    ASSERT_EQ(RunImport(CLSID_SndFileImportFilter, Fixture("tone.flac")), S_OK);
    engine->PrepareImport(AUDIO_SAMPLE_16BIT, 0);
    EXPECT_EQ(engine->GetDecodedAudio(after.GetAddressOf()), E_FAIL);
    // What was handed out before stays whole.
    LONGLONG length = 0;
    first.As<IAudioBuffer>()->GetLength(&length);
    EXPECT_EQ(length, 66150);
}

TEST_F(AudioEngineTest, RefusedFilesAndReleaseDuringAndAfterTheRun) {
    auto filter = Make<IAudioImportFilter>(CLSID_FFmpegImportFilter);
    core::Bstr text = core::Bstr::FromUtf8(Fixture("text.mp3"));
    EXPECT_LT(filter->Open(text, device.Get()), 0);
    EXPECT_EQ(filter.As<IAudioImportTask>()->Start(), E_UNEXPECTED);
    // Released while its worker decodes: the worker is joined, nothing is left behind.
    for (int i = 0; i < 3; ++i) {
        auto running = Make<IAudioImportFilter>(CLSID_FFmpegImportFilter);
        core::Bstr mp3 = core::Bstr::FromUtf8(Fixture("stereo.mp3"));
        ASSERT_EQ(running->Open(mp3, device.Get()), S_OK);
        ASSERT_EQ(running.As<IAudioImportTask>()->Start(), S_OK);
    }
    // Released long after its end.
    ComPtr<IAudioImportFilter> ended;
    ASSERT_EQ(RunImport(CLSID_SndFileImportFilter, Fixture("tone.wav"), ended), S_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = nullptr;
}

TEST_F(AudioEngineTest, ClipCopiesRangesOfItsOwnFormatOnly) {
    ASSERT_EQ(RunImport(CLSID_SndFileImportFilter, Fixture("tone.flac")), S_OK);
    ComPtr<IUnknown> decoded;
    ASSERT_EQ(engine->GetDecodedAudio(decoded.GetAddressOf()), S_OK);
    const std::vector<float> all = ReadAll(decoded.Get());
    struct Case {
        long rate;
        short channels;
        LONGLONG start, count;
        HRESULT hr;
    } cases[] = {
        {44100, 1, 100, 1000, S_OK},      {44100, 1, 0, 66150, S_OK},     {44100, 1, 66150, 0, S_OK},
        {48000, 1, 0, 10, E_INVALIDARG}, {44100, 2, 0, 10, E_INVALIDARG}, {44100, 1, 66000, 151, E_INVALIDARG},
        {44100, 1, -1, 5, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        auto clip = Make<IAudioClip>(CLSID_AudioClipObject);
        clip->SetFormat(c.rate, c.channels, AUDIO_SAMPLE_16BIT);
        clip->BeginUpdate();
        EXPECT_EQ(clip->CopyFrom(decoded.Get(), c.start, c.count), c.hr) << c.start << "+" << c.count;
        clip->EndUpdate();
        if (c.hr != S_OK)
            continue;
        const std::vector<float> part = ReadAll(clip.Get());
        ASSERT_EQ(part.size(), std::size_t(c.count));
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + c.start));
    }
    // Peaks of a 440 Hz sine of amplitude 0.5: every column of a tenth of a second reaches +-0.5.
    auto clip = Make<IAudioClip>(CLSID_AudioClipObject);
    clip->SetFormat(44100, 1, AUDIO_SAMPLE_16BIT);
    clip->BeginUpdate();
    clip->CopyFrom(decoded.Get(), 0, 66150);
    clip->EndUpdate();
    SAFEARRAY* peaks = SafeArrayCreateVector(VT_R4, 0, 2 * 15);
    ASSERT_EQ(clip->GetPeaks(0, 66150, peaks), S_OK);
    void* raw = nullptr;
    SafeArrayAccessData(peaks, &raw);
    const float* p = static_cast<float*>(raw);
    for (int x = 0; x < 15; ++x) {
        EXPECT_NEAR(p[2 * x], -0.5, 0.01) << x;
        EXPECT_NEAR(p[2 * x + 1], 0.5, 0.01) << x;
    }
    SafeArrayUnaccessData(peaks);
    SafeArrayDestroy(peaks);
}

} // namespace
} // namespace audioengine::test
