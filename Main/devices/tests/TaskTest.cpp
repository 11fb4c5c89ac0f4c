// The transfer task against a real graph manager: which graph events end a task how, what is
// left on disk, and the progress it reports for known, zero and unreadable durations.
#include "devices/ComponentSetup.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/TranscodeTask.h"

#include "core/ComObject.h"
#include "mediagraph/Errors.h"
#include "mediagraph/FilterInterfaces.h"
#include "mediagraph/GraphInterfaces.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FakeSeeking : public core::ComObject<IMediaSeeking> {
public:
    LONGLONG duration = 0;
    LONGLONG position = 0;
    HRESULT durationResult = S_OK;
    DWORD caps = AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetDuration;

    STDMETHODIMP GetCapabilities(DWORD* c) override {
        *c = caps;
        return S_OK;
    }
    STDMETHODIMP CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDuration(LONGLONG* d) override {
        *d = duration;
        return durationResult;
    }
    STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG* p) override {
        *p = position;
        return S_OK;
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double) override { return E_NOTIMPL; }
    STDMETHODIMP GetRate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTransferComponents();
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        output = fs::temp_directory_path() / ("task-" + name + "-" + std::to_string(::getpid()) + ".mp4");
        task = std::make_unique<CTranscodeTask>(nullptr, nullptr, "x", "/m/x.mp4", false);
        ASSERT_TRUE(task->GetGraph());
        task->SetOutputPath(output.string());
    }
    void TearDown() override {
        task.reset();
        fs::remove(output);
        SetUserInterface(previous);
    }
    void Post(long code) {
        // Completion is counted over the renderers: a running graph without any completes at once.
        if (code == EC_COMPLETE) {
            ComPtr<IMediaControl> control;
            ASSERT_EQ(task->GetGraph()->QueryInterface(IID_IMediaControl, control.GetVoidAddress()), S_OK);
            ASSERT_EQ(control->Run(), S_OK);
            return;
        }
        ComPtr<IMediaEventSink> sink;
        ASSERT_EQ(task->GetGraph()->QueryInterface(IID_IMediaEventSink, sink.GetVoidAddress()), S_OK);
        sink->Notify(code, 0, 0);
    }

    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    fs::path output;
    std::unique_ptr<CTranscodeTask> task;
};

struct EventCase {
    const char* name;
    long code;
    bool failed;
};

class TaskEventTest : public TaskTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(TaskEventTest, EndsTheTask) {
    const EventCase& c = GetParam();
    std::ofstream(output) << "written";
    Post(c.code);
    EXPECT_FALSE(task->Poll());
    EXPECT_EQ(task->HasFailed(), c.failed);
    EXPECT_EQ(fs::exists(output), !c.failed);
    EXPECT_EQ(ui->ErrorCount(), c.failed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Events, TaskEventTest,
                         ::testing::Values(EventCase{"Complete", EC_COMPLETE, false},
                                           EventCase{"ErrorAbort", EC_ERRORABORT, true},
                                           EventCase{"UserAbort", EC_USERABORT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, GraphThatStopsWithoutCompletingHasFailed) {
    std::ofstream(output) << "partial";
    Post(EC_PAUSED); // not an ending; the graph is stopped
    EXPECT_FALSE(task->Poll());
    EXPECT_TRUE(task->HasFailed());
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(TaskTest, StopDeletesThePartialOutput) {
    std::ofstream(output) << "partial";
    task->Stop();
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(task->GetGraph(), nullptr);
}

struct ProgressCase {
    const char* name;
    LONGLONG duration;
    LONGLONG position;
    HRESULT durationResult;
    DWORD caps;
    float expected;
};

class TaskProgressTest : public TaskTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TaskProgressTest, Reports) {
    const ProgressCase& c = GetParam();
    auto seeking = core::MakeCom<FakeSeeking>();
    seeking->duration = c.duration;
    seeking->position = c.position;
    seeking->durationResult = c.durationResult;
    seeking->caps = c.caps;
    task->SetSeeking(seeking.Get());
    EXPECT_FLOAT_EQ(task->GetProgress(), c.expected);
}

constexpr DWORD kPos = AM_SEEKING_CanGetCurrentPos;
INSTANTIATE_TEST_SUITE_P(
    Progress, TaskProgressTest,
    ::testing::Values(ProgressCase{"Half", 100'000'000, 50'000'000, S_OK, kPos, 0.5f},
                      ProgressCase{"PastTheEndIsClamped", 100'000'000, 120'000'000, S_OK, kPos, 1.0f},
                      ProgressCase{"NegativeIsClamped", 100'000'000, -5, S_OK, kPos, 0.0f},
                      ProgressCase{"ZeroDurationIsIndeterminate", 0, 50'000'000, S_OK, kPos,
                                   kProgressIndeterminate},
                      ProgressCase{"UnreadableDuration", 0, 0, E_NOTIMPL, kPos, kProgressIndeterminate},
                      ProgressCase{"NoPositionStaysZero", 100'000'000, 50'000'000, S_OK, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
