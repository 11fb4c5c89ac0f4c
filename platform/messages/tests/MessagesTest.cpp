// Message targets: handle table, posting from many threads, and the queue sink.
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(HandleTable, HandlesAreNonNullDistinctAndFitIn32Bits)
{
    std::vector<std::unique_ptr<msg::MessageQueue>> queues;
    std::set<DWORD> seen;
    for (int i = 0; i < 100; ++i) {
        queues.push_back(std::make_unique<msg::MessageQueue>());
        HWND h = queues.back()->Handle();
        ASSERT_NE(h, nullptr);
        auto raw = reinterpret_cast<std::uintptr_t>(h);
        EXPECT_LE(raw, 0xFFFFFFFFu);
        EXPECT_EQ(msg::HandleFromDword(msg::HandleToDword(h)), h);
        EXPECT_TRUE(seen.insert(msg::HandleToDword(h)).second);
        EXPECT_TRUE(IsWindow(h));
    }
}

TEST(HandleTable, NullSinkIsNotRegistered) { EXPECT_EQ(msg::Register(nullptr), nullptr); }

TEST(HandleTable, PostToUnknownOrStaleHandleFails)
{
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessage(msg::HandleFromDword(0xFFFFFFF0u), WM_USER, 0, 0));
    // A pointer value above 32 bits is never one of ours, even if its low half is registered.
    msg::MessageQueue q;
    auto aliased = reinterpret_cast<HWND>((std::uintptr_t(1) << 40) | msg::HandleToDword(q.Handle()));
    EXPECT_FALSE(PostMessage(aliased, WM_USER, 0, 0));
    EXPECT_EQ(q.Queue().Pending(), 0u);

    auto sink = std::make_shared<msg::QueueSink>();
    HWND h = msg::Register(sink);
    EXPECT_TRUE(PostMessage(h, WM_USER, 1, 2));
    msg::Unregister(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, WM_USER, 3, 4));
    EXPECT_EQ(sink->Pending(), 1u);
    msg::Unregister(h); // twice is harmless
}

TEST(HandleTable, HandleOfAnUnregisteredSinkIsNotHandedOutAgainAtOnce)
{
    HWND first;
    {
        msg::MessageQueue q;
        first = q.Handle();
    }
    msg::MessageQueue next;
    EXPECT_NE(next.Handle(), first);
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
}

TEST(QueueSink, DeliversFieldsInOrder)
{
    msg::MessageQueue q;
    ASSERT_TRUE(PostMessage(q.Handle(), WM_APP + 1, 7, -9));
    ASSERT_TRUE(PostMessage(q.Handle(), WM_CLOSE, 0, 0));
    auto a = q.Queue().TryGet();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->hwnd, q.Handle());
    EXPECT_EQ(a->message, WM_APP + 1);
    EXPECT_EQ(a->wParam, 7u);
    EXPECT_EQ(a->lParam, -9);
    auto b = q.Queue().Wait(0ms);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->message, WM_CLOSE);
    EXPECT_FALSE(q.Queue().TryGet());
}

TEST(QueueSink, WaitTimesOutWhenNothingArrives)
{
    msg::MessageQueue q;
    EXPECT_FALSE(q.Queue().Wait(20ms));
}

TEST(QueueSink, WaitWakesForAMessageFromAnotherThread)
{
    msg::MessageQueue q;
    std::thread poster([h = q.Handle()] {
        std::this_thread::sleep_for(10ms);
        PostMessage(h, WM_USER + 5, 0, 0);
    });
    auto m = q.Queue().Wait(10s);
    poster.join();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->message, WM_USER + 5);
}

TEST(QueueSink, ManyThreadsPostingKeepEachSendersOrder)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    msg::MessageQueue q;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, h = q.Handle()] {
            for (int i = 0; i < kPerThread; ++i)
                EXPECT_TRUE(PostMessage(h, WM_USER, WPARAM(t), LPARAM(i)));
        });
    }
    // Registering and unregistering others while posting must not disturb them.
    std::thread churn([] {
        for (int i = 0; i < 500; ++i) {
            msg::MessageQueue other;
            PostMessage(other.Handle(), WM_NULL, 0, 0);
        }
    });
    std::vector<LPARAM> last(kThreads, -1);
    int received = 0;
    while (received < kThreads * kPerThread) {
        auto m = q.Queue().Wait(10s);
        ASSERT_TRUE(m) << "lost messages after " << received;
        ASSERT_LT(m->wParam, WPARAM(kThreads));
        EXPECT_EQ(m->lParam, last[m->wParam] + 1) << "sender " << m->wParam;
        last[m->wParam] = m->lParam;
        ++received;
    }
    for (auto& th : threads)
        th.join();
    churn.join();
    EXPECT_FALSE(q.Queue().TryGet());
}

// A sink that posts to another target from inside Post: the table must not be locked meanwhile.
TEST(HandleTable, SinkMayPostFromInsidePost)
{
    struct Forwarder : msg::MessageSink {
        HWND to = nullptr;
        void Post(const MSG& m) override { PostMessage(to, m.message + 1, m.wParam, m.lParam); }
    };
    msg::MessageQueue target;
    auto fwd = std::make_shared<Forwarder>();
    fwd->to = target.Handle();
    HWND h = msg::Register(fwd);
    EXPECT_TRUE(PostMessage(h, WM_USER, 0, 0));
    auto m = target.Queue().TryGet();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->message, WM_USER + 1);
    msg::Unregister(h);
}
