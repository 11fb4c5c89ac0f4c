// A listing's information reaching the list's thread through the mailbox and its message:
// one message per batch, results of an older listing dropped by the model, and a re-listing
// while the worker runs never touching the new rows with old results.
#include "FakeMediaInfo.h"
#include "TestFolder.h"

#include "medialist/MediaInfoMailbox.h"
#include "medialist/MediaListModel.h"

#include <gtest/gtest.h>

#include <thread>

#include <chrono>

namespace medialist {

using namespace std::chrono_literals;

TEST(MediaInfoMailbox, RowsFilledOnTheListsThread) {
    const std::string dir = test::MakeFolder("mailbox");
    for (int i = 0; i < 30; ++i)
        test::MakeFile(dir + "/clip" + std::to_string(100 + i) + ".mp4");
    auto answers = std::make_shared<test::FakeAnswers>();
    MediaCache cache;
    msg::MessageQueue list;
    auto box = std::make_shared<MediaInfoMailbox>(list.Handle());
    MediaListModel model;
    MediaInfoWorker worker(test::FakeFactory(answers), &cache);

    // A listing, its worker stopped half-way by a re-listing, then the new listing's worker.
    answers->hold = true;
    ASSERT_TRUE(model.ShowFolder(dir));
    worker.Start(model.Generation(), model.InfoRequests(), MediaInfoMailbox::SinkFor(box));
    while (answers->opened == 0)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(model.Refresh());
    // Stop is asked for while the read is still held, so the worker sees the request as soon as
    // that read returns, however the threads are scheduled.
    bool stopped = false;
    std::thread stopper([&] { stopped = worker.Stop(); });
    std::this_thread::sleep_for(50ms);
    answers->Release();
    stopper.join();
    EXPECT_TRUE(stopped);
    worker.Start(model.Generation(), model.InfoRequests(), MediaInfoMailbox::SinkFor(box));

    int filled = 0, stale = 0, messages = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (filled < 30 && std::chrono::steady_clock::now() < deadline) {
        auto m = list.Queue().Wait(100ms);
        if (!m)
            continue;
        ASSERT_EQ(m->message, WM_MEDIAINFO_READY);
        ++messages;
        for (const MediaInfoResult& r : box->Take())
            (model.ApplyInfo(r) >= 0 ? filled : stale)++;
    }
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(filled, 30);
    EXPECT_LE(stale, 1) << "at most the row being read when the first listing was left";
    EXPECT_LE(messages, 31);
    for (const MediaRow& row : model.Rows())
        EXPECT_NE(row.caption.find("Duración:\t2:05"), std::string::npos) << row.caption;
}

} // namespace medialist
