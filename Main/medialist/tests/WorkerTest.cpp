// The information worker: results for every file row tagged with the listing's generation, a
// stop that ends the run before the next row, a bounded stop around a hung read, and two workers
// sharing one cache reading each file once.
#include "FakeMediaInfo.h"

#include "medialist/MediaInfoWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace medialist {

using namespace std::chrono_literals;

namespace {

struct Collected {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<MediaInfoResult> results;
    MediaInfoWorker::Sink Sink() {
        return [this](MediaInfoResult r) {
            std::lock_guard lock(mutex);
            results.push_back(std::move(r));
            cv.notify_all();
        };
    }
    bool WaitFor(std::size_t n) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, 10s, [&] { return results.size() >= n; });
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return results.size();
    }
};

std::vector<MediaInfoRequest> Rows(int n, const std::string& prefix = "/v/") {
    std::vector<MediaInfoRequest> rows;
    for (int i = 0; i < n; ++i) {
        MediaInfoRequest r;
        r.rowKey = 100 + i;
        r.file = MediaFileKey{prefix + std::to_string(i) + ".mp4", 1, 1};
        r.displayName = std::to_string(i) + ".mp4";
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(MediaInfoWorker, DeliversEveryRowWithItsGeneration) {
    auto answers = std::make_shared<test::FakeAnswers>();
    MediaCache cache;
    MediaInfoWorker worker(test::FakeFactory(answers), &cache);
    Collected got;
    worker.Start(42, Rows(5), got.Sink());
    ASSERT_TRUE(got.WaitFor(5));
    EXPECT_TRUE(worker.Stop());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(got.results[std::size_t(i)].generation, 42u);
        EXPECT_EQ(got.results[std::size_t(i)].rowKey, 100 + i);
        EXPECT_EQ(got.results[std::size_t(i)].path, "/v/" + std::to_string(i) + ".mp4");
    }
    EXPECT_FALSE(worker.Running());
}

TEST(MediaInfoWorker, StopEndsTheRunAndAHungReadIsNotWaitedForWithoutBound) {
    auto answers = std::make_shared<test::FakeAnswers>();
    answers->hold = true;
    // Outlives the run left inside its read, as the process's cache does.
    static MediaCache* const kept = new MediaCache;
    MediaCache& cache = *kept;
    Collected got;
    {
        MediaInfoWorker worker(test::FakeFactory(answers), &cache);
        worker.Start(1, Rows(3), got.Sink());
        while (answers->opened == 0)
            std::this_thread::sleep_for(1ms);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(worker.Stop(100ms)); // still inside Open
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_FALSE(worker.Running());
    }
    answers->Release();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(got.Count(), 0u) << "a stopped run delivers nothing";
    EXPECT_EQ(answers->opened, 1) << "no further row is read after the stop";
}

TEST(MediaInfoWorker, RestartDropsTheOldRunAndWaitingForTheLockHonoursStop) {
    auto answers = std::make_shared<test::FakeAnswers>();
    answers->hold = true;
    MediaCache cache;
    Collected first, second;
    MediaInfoWorker a(test::FakeFactory(answers), &cache);
    MediaInfoWorker b(test::FakeFactory(answers), &cache);
    a.Start(1, Rows(1, "/a/"), first.Sink());
    while (answers->opened == 0)
        std::this_thread::sleep_for(1ms);
    // b waits for the reading lock that a holds; its stop must not wait for a's read.
    b.Start(2, Rows(2, "/b/"), second.Sink());
    std::this_thread::sleep_for(50ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(b.Stop(2s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    answers->Release();
    ASSERT_TRUE(first.WaitFor(1));
    EXPECT_TRUE(a.Stop());
    EXPECT_EQ(second.Count(), 0u);
}

TEST(MediaInfoWorker, TwoListsOfOneFolderReadEachFileOnce) {
    auto answers = std::make_shared<test::FakeAnswers>();
    MediaCache cache;
    MediaInfoWorker a(test::FakeFactory(answers), &cache);
    MediaInfoWorker b(test::FakeFactory(answers), &cache);
    Collected ga, gb;
    a.Start(1, Rows(20), ga.Sink());
    b.Start(1, Rows(20), gb.Sink());
    ASSERT_TRUE(ga.WaitFor(20));
    ASSERT_TRUE(gb.WaitFor(20));
    EXPECT_EQ(answers->created, 20);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(ga.results[i].caption, gb.results[i].caption);
}

} // namespace medialist
