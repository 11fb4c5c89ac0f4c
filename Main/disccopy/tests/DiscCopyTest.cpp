// The disc copy's run over a disc, an engine and drives of the test's own: the progress bar's two
// halves, cancel in either phase, unreadable and empty sources, a source without VIDEO_TS, and the
// eject and blank-disc question of a drive with a tray (skipped for a pseudo-drive).
#include "DiscCopyRun.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using disccopy::CDiscCopyRun;

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// What the test disc does as it is read: reads at or past `gateAt` wait until the gate opens;
// reads at or past `failAt` fail.
struct DiscScript {
    std::uint64_t fileSize = 2 * kMiB;
    bool videoTs = true;
    std::uint64_t gateAt = ~0ull;
    std::uint64_t failAt = ~0ull;
    std::atomic<bool> gateOpen{false};
    std::atomic<bool> waiting{false};
};

class TestFile : public discfiles::IDiscFile {
public:
    explicit TestFile(DiscScript& s) : s_(s) {}
    std::uint64_t Size() const override { return s_.fileSize; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
        if (offset >= s_.gateAt) {
            s_.waiting.store(true);
            while (!s_.gateOpen.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (offset >= s_.failAt)
            return false;
        std::memset(buffer, int(offset / kMiB) + 1, size);
        *done = size;
        return true;
    }

private:
    DiscScript& s_;
};

class TestDisc : public discfiles::IDiscFileSystem {
public:
    explicit TestDisc(DiscScript& s) : s_(s) {}
    const std::string& Id() const override { return id_; }
    std::string Label() const override { return "PRUEBA"; }
    bool Exists(std::string_view path) override { return path == "VIDEO_TS/VTS_01_0.IFO"; }
    std::vector<discfiles::DirEntry> List(std::string_view folder) override {
        if (folder.empty())
            return {{s_.videoTs ? "VIDEO_TS" : "OTHER", true, 0}};
        if (folder == "VIDEO_TS" || folder == "OTHER")
            return {{"vts_01_0.ifo", false, s_.fileSize}};
        return {};
    }
    std::unique_ptr<discfiles::IDiscFile> Open(std::string_view) override { return std::make_unique<TestFile>(s_); }

private:
    DiscScript& s_;
    std::string id_ = "/test/disc";
};

// A DVD engine that only burns folders: the test sets its progress and when it is done.
class TestEngine : public core::ComObject<IDiscAuthorDvd> {
public:
    std::atomic<float> total{0};
    std::atomic<bool> done{true};
    std::atomic<bool> failed{false};
    std::atomic<int> burns{0};
    std::atomic<int> cancels{0};
    std::string folder, drive, volume;

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, ULONG, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, ULONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(LONG, REFIID, ULONG, WORD, void*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetProgress(float* t, float* c, BSTR* status, VARIANT_BOOL* d) override {
        *t = *c = total.load();
        *status = nullptr;
        *d = done.load() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP GetResult(VARIANT_BOOL* f, BSTR* message) override {
        *f = failed.load() ? VARIANT_TRUE : VARIANT_FALSE;
        *message = failed.load() ? core::Bstr::FromUtf8("fallo del grabador").Detach() : nullptr;
        return S_OK;
    }
    STDMETHODIMP Cancel() override {
        ++cancels;
        failed = true;
        done = true;
        return S_OK;
    }
    STDMETHODIMP EraseDisc(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP IsDiscNotEmpty(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoSystem(int) override { return S_OK; }
    STDMETHODIMP SetVolumeName(BSTR name) override {
        volume = core::BstrToUtf8(name);
        return S_OK;
    }
    STDMETHODIMP AddTitle(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP Start(BSTR, BSTR, VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetBurnerCount(SHORT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBurnerName(int, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP ClearTitles() override { return S_OK; }
    STDMETHODIMP BurnImage(BSTR, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP BurnFolder(BSTR f, BSTR d) override {
        ++burns;
        folder = core::BstrToUtf8(f);
        drive = core::BstrToUtf8(d);
        done = false;
        return S_OK;
    }
};

class TestDrives : public disccopy::IDriveControl {
public:
    bool tray = false;
    int emptyChecks = 0; // HasMedium answers false this many times first
    int ejects = 0;
    int mediumChecks = 0;
    bool HasTray(const std::string&) override { return tray; }
    bool Eject(const std::string&, std::string&) override {
        ++ejects;
        return true;
    }
    bool HasMedium(const std::string&) override { return ++mediumChecks > emptyChecks; }
};

class DiscCopy : public ::testing::Test {
protected:
    void SetUp() override {
        burnFolder = fs::temp_directory_path() /
                     ("disc-copy-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(burnFolder);
        fs::create_directories(burnFolder);
        std::ofstream(burnFolder / "pendiente.mpeg") << "a title waiting for the next DVD";
        engine = ComPtr<TestEngine>(new TestEngine);
        hooks.showError = [this](const std::string& text) { errors.push_back(text); };
        hooks.askBlankDisc = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
    }
    void TearDown() override {
        run.reset();
        fs::remove_all(burnFolder);
    }
    bool Start(const std::string& drive = "stdio:/tmp/copia.img") {
        run.emplace(engine.Get(), drives, hooks);
        return run->Start(std::make_unique<TestDisc>(script), "/test/disc", burnFolder.string(), drive);
    }
    // Steps until the state is not `state` any more (at most 10 s).
    CDiscCopyRun::State StepWhile(CDiscCopyRun::State state) {
        for (int i = 0; i < 2000 && run->Step() == state; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return run->GetState();
    }
    void WaitForGate() {
        for (int i = 0; i < 2000 && !script.waiting.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(script.waiting.load());
    }
    fs::path Staging() const { return burnFolder / "Copia de disco"; }

    fs::path burnFolder;
    DiscScript script;
    ComPtr<TestEngine> engine;
    TestDrives drives;
    CDiscCopyRun::Hooks hooks;
    std::optional<CDiscCopyRun> run;
    std::vector<std::string> errors, questions;
    bool answer = true;
};

TEST_F(DiscCopy, BarIsTheCopyThenTheBurnAndTheStagingGoesAfterASuccess) {
    script.gateAt = kMiB;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(fs::is_directory(Staging() / "AUDIO_TS"));
    WaitForGate();
    // The first chunk counts once its writer has written it.
    for (int i = 0; i < 2000 && run->Job().Copied() < kMiB; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(CDiscCopyRun::State::Copying, run->Step());
    EXPECT_EQ(25, run->Bar()); // half the bytes copied
    script.gateOpen = true;
    ASSERT_EQ(CDiscCopyRun::State::Burning, StepWhile(CDiscCopyRun::State::Copying));
    EXPECT_EQ(1, engine->burns.load());
    EXPECT_EQ(Staging().string(), engine->folder);
    EXPECT_EQ("stdio:/tmp/copia.img", engine->drive);
    EXPECT_EQ("PRUEBA", engine->volume);
    // Only the copy's own folder is burnt; names in capitals as on a DVD-Video disc.
    EXPECT_EQ(2 * kMiB, fs::file_size(Staging() / "VIDEO_TS" / "VTS_01_0.IFO"));
    engine->total = 0.5f;
    EXPECT_EQ(CDiscCopyRun::State::Burning, run->Step());
    EXPECT_EQ(75, run->Bar()); // a burn at 0.5
    engine->total = 1.0f;
    engine->done = true;
    EXPECT_EQ(CDiscCopyRun::State::Ended, run->Step());
    EXPECT_TRUE(run->Succeeded());
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(Staging()));
    EXPECT_TRUE(fs::exists(burnFolder / "pendiente.mpeg"));
    // A pseudo-drive has no tray: no eject, no question.
    EXPECT_EQ(0, drives.ejects);
    EXPECT_TRUE(questions.empty());
}

TEST_F(DiscCopy, CancelDuringTheCopyStopsAtTheNextChunkAndKeepsThePartlyWrittenFile) {
    script.fileSize = 3 * kMiB;
    script.gateAt = kMiB;
    ASSERT_TRUE(Start());
    WaitForGate();
    run->Cancel();
    EXPECT_TRUE(run->Cancelling());
    EXPECT_EQ(CDiscCopyRun::State::Copying, run->Step()); // the worker has not ended yet
    script.gateOpen = true;
    EXPECT_EQ(CDiscCopyRun::State::Ended, StepWhile(CDiscCopyRun::State::Copying));
    EXPECT_FALSE(run->Succeeded());
    EXPECT_EQ(0, engine->burns.load());
    EXPECT_TRUE(errors.empty());
    // The chunk being read when cancel came is the last one written.
    EXPECT_EQ(2 * kMiB, run->Job().Copied());
    EXPECT_EQ(2 * kMiB, fs::file_size(Staging() / "VIDEO_TS" / "VTS_01_0.IFO"));
}

TEST_F(DiscCopy, SourcesThatStartNothingOrFailBurnNothing) {
    const struct {
        const char* name;
        std::uint64_t size;
        bool videoTs;
        std::uint64_t failAt;
        bool starts;
        const char* message;
    } cases[] = {
        {"unreadable sector", 3 * kMiB, true, 2 * kMiB, true, "Se ha producido un error al leer los datos del disco."},
        {"no bytes at all", 0, true, ~0ull, true, "Se ha producido un error al leer los datos del disco."},
        {"no VIDEO_TS", kMiB, false, ~0ull, false, "El disco de origen no es un DVD de vídeo válido."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        script.fileSize = c.size;
        script.videoTs = c.videoTs;
        script.failAt = c.failAt;
        EXPECT_EQ(c.starts, Start());
        if (c.starts) {
            EXPECT_EQ(CDiscCopyRun::State::Ended, StepWhile(CDiscCopyRun::State::Copying));
        }
        EXPECT_FALSE(run->Succeeded());
        EXPECT_FALSE(run->Job().Started() && !c.starts);
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(0u, errors[0].rfind(c.message, 0)) << errors[0];
        EXPECT_EQ(0, engine->burns.load());
    }
}

TEST_F(DiscCopy, TrayDriveIsEjectedAndAskedForABlankDisc) {
    const struct {
        int emptyChecks;
        bool answer;
        int questions;
        int burns;
    } cases[] = {
        {0, true, 0, 1},  // a blank disc already in (the same drive as the source, say)
        {2, true, 2, 1},  // asked until a disc is in
        {1, false, 1, 0}, // Cancel on the question starts nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptyChecks);
        drives = TestDrives{};
        drives.tray = true;
        drives.emptyChecks = c.emptyChecks;
        answer = c.answer;
        questions.clear();
        engine->burns = 0;
        engine->done = true;
        ASSERT_TRUE(Start("/dev/sr9"));
        const CDiscCopyRun::State after = StepWhile(CDiscCopyRun::State::Copying);
        EXPECT_EQ(1, drives.ejects);
        EXPECT_EQ(std::size_t(c.questions), questions.size());
        EXPECT_EQ(c.burns, engine->burns.load());
        EXPECT_EQ(c.burns ? CDiscCopyRun::State::Burning : CDiscCopyRun::State::Ended, after);
        if (!questions.empty()) {
            EXPECT_EQ(disccopy::InsertBlankDiscText(), questions[0]);
        }
    }
}

TEST_F(DiscCopy, CancelInTheBurnCancelsTheEngineAndWaitsForIt) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(CDiscCopyRun::State::Burning, StepWhile(CDiscCopyRun::State::Copying));
    run->Cancel();
    EXPECT_EQ(1, engine->cancels.load());
    EXPECT_EQ(CDiscCopyRun::State::Ended, run->Step());
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(errors.empty()); // a cancel is no failure to report
    EXPECT_TRUE(fs::exists(Staging()));
}

} // namespace
