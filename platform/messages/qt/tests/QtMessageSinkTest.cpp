// The Qt-bound sink: posted messages arrive as calls on the receiver's thread, in order.
#include "messages/qt/QtMessageSink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "platform_messages_qt_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` or a generous limit.
template <class Pred> bool SpinUntil(Pred done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(QtMessageSink, DeliversOnTheReceiversThreadInOrder)
{
    App();
    QObject window;
    std::vector<MSG> got;
    std::vector<bool> onUiThread;
    const auto uiThread = QThread::currentThread();
    msg::QtMessageTarget target(&window, [&](const MSG& m) {
        got.push_back(m);
        onUiThread.push_back(QThread::currentThread() == uiThread);
    });

    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t, h = target.Handle()] {
            for (int i = 0; i < kPerThread; ++i)
                EXPECT_TRUE(PostMessage(h, WM_APP, WPARAM(t), LPARAM(i)));
        });
    for (auto& p : posters)
        p.join();
    // Nothing is delivered before the event loop runs.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(SpinUntil([&] { return got.size() == std::size_t(kThreads * kPerThread); }));

    std::vector<LPARAM> last(kThreads, -1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(onUiThread[i]);
        EXPECT_EQ(got[i].hwnd, target.Handle());
        EXPECT_EQ(got[i].lParam, last[got[i].wParam] + 1);
        last[got[i].wParam] = got[i].lParam;
    }
}

TEST(QtMessageSink, DeliversOnAReceiverLivingInAWorkerThread)
{
    App();
    QThread worker;
    worker.start();
    auto* receiver = new QObject;
    receiver->moveToThread(&worker);
    std::atomic<QThread*> calledOn{nullptr};
    {
        msg::QtMessageTarget target(receiver, [&](const MSG&) { calledOn = QThread::currentThread(); });
        ASSERT_TRUE(PostMessage(target.Handle(), WM_USER, 0, 0));
        QElapsedTimer t;
        t.start();
        while (!calledOn && t.elapsed() < 10000)
            QThread::msleep(5);
        EXPECT_EQ(calledOn.load(), &worker);
    }
    QMetaObject::invokeMethod(receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

TEST(QtMessageSink, NothingIsDeliveredAfterTheTargetGoes)
{
    App();
    QObject window;
    int calls = 0;
    HWND h;
    {
        msg::QtMessageTarget target(&window, [&](const MSG&) { ++calls; });
        h = target.Handle();
        ASSERT_TRUE(PostMessage(h, WM_USER, 0, 0)); // queued, not yet delivered
    }
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}

TEST(QtMessageSink, ReceiverDestroyedWhileRegisteredDropsMessages)
{
    App();
    int calls = 0;
    auto* window = new QObject;
    auto sink = std::make_shared<msg::QtMessageSink>(window, [&](const MSG&) { ++calls; });
    HWND h = msg::Register(sink);
    PostMessage(h, WM_USER, 0, 0);
    delete window;
    // Still registered: the post is accepted but goes nowhere.
    EXPECT_TRUE(PostMessage(h, WM_USER, 0, 0));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
    msg::Unregister(h);
}
