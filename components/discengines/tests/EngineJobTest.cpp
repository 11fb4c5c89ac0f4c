// The engine's job runner: one job at a time, done only after the job returned, cancel reported.
#include "EngineJob.h"
#include "EngineText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace discengines;

namespace {
void WaitDone(EngineJob& job) {
    while (!job.Progress().done)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
} // namespace

TEST(EngineJob, BeforeAnyJobTheResultIsAFailure) {
    EngineJob job;
    EXPECT_TRUE(job.Progress().done);
    EXPECT_TRUE(job.Result().failed);
}

TEST(EngineJob, ASecondJobIsRefusedWhileTheFirstRuns) {
    EngineJob job;
    std::atomic<bool> release{false};
    ASSERT_TRUE(job.Start("a", [&](JobControl& c) {
        c.SetProgress(0.5f, 0.25f);
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return JobOutcome::Ok();
    }));
    EXPECT_FALSE(job.Start("b", [](JobControl&) { return JobOutcome::Fail("b ran"); }));
    release = true;
    WaitDone(job);
    EXPECT_FALSE(job.Result().failed);
    EXPECT_EQ(job.Progress().status, "a");
    ASSERT_TRUE(job.Start("c", [](JobControl&) { return JobOutcome::Fail("c failed"); }));
    WaitDone(job);
    EXPECT_EQ(job.Result().message, "c failed");
}

TEST(EngineJob, DoneComesAfterTheJobCleanedUpAndCancelIsAFailure) {
    EngineJob job;
    std::atomic<bool> cleaned{false};
    ASSERT_TRUE(job.Start("x", [&](JobControl& c) {
        while (!c.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cleaned = true;
        return JobOutcome::Ok();
    }));
    job.Cancel();
    WaitDone(job);
    EXPECT_TRUE(cleaned);
    EXPECT_TRUE(job.Result().failed);
    EXPECT_EQ(job.Result().message, text::Cancelled());
}
