// The channel between the programs: a listener receives the paths sent to it, a second listener
// for the same class is refused, and a socket left behind by an ended instance is replaced.
#include "ui/qt/CompanionChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_ui_qt_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Sends from another thread (the sender blocks) while this one runs the listener's loop.
std::vector<std::string> SendAll(const std::string& cls, const std::vector<std::string>& paths, std::size_t expect,
                                 std::vector<std::string>& received) {
    std::vector<std::string> results;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (const std::string& p : paths)
            results.push_back(ui::SendToRunningCompanion(cls, p, 1000) ? "sent" : "refused");
        done = true;
    });
    for (int i = 0; i < 400 && (!done || received.size() < expect); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sender.join();
    return results;
}

TEST(CompanionChannel, ListenerReceivesEachPathOnce) {
    App();
    const std::string cls = "ChannelTest:{1}." + std::to_string(::getpid());
    std::vector<std::string> received;
    ui::CompanionListener listener(cls, [&](const std::string& p) { received.push_back(p); });
    ASSERT_TRUE(listener.Listen());
    const auto results = SendAll(cls, {"/tmp/a b/New.xml", "", "/tmp/\xC3\xBC.xml"}, 3, received);
    EXPECT_EQ(results, (std::vector<std::string>{"sent", "sent", "sent"}));
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/a b/New.xml", "", "/tmp/\xC3\xBC.xml"}));
}

TEST(CompanionChannel, SecondInstanceIsRefusedAndNobodyListeningIsReported) {
    App();
    const std::string cls = "ChannelTest:{2}." + std::to_string(::getpid());
    EXPECT_FALSE(ui::SendToRunningCompanion(cls, "/x", 100));
    ui::CompanionListener first(cls, {});
    ASSERT_TRUE(first.Listen());
    ui::CompanionListener second(cls, {});
    std::atomic<bool> refused{false};
    // The check connects to the first listener, whose loop must run meanwhile.
    std::thread t([&] { refused = !second.Listen(); });
    for (int i = 0; i < 100 && !refused; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.join();
    EXPECT_TRUE(refused);
}

TEST(CompanionChannel, StaleSocketIsReplaced) {
    App();
    const std::string cls = "ChannelTest:{3}." + std::to_string(::getpid());
    {
        // A socket file nobody listens on, as an instance that crashed leaves behind.
        const std::string path = QDir::tempPath().toStdString() + "/" + ui::CompanionSocketName(cls);
        ::unlink(path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof(addr.sun_path));
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
    std::vector<std::string> received;
    ui::CompanionListener listener(cls, [&](const std::string& p) { received.push_back(p); });
    ASSERT_TRUE(listener.Listen());
    SendAll(cls, {"/p"}, 1, received);
    EXPECT_EQ(received, std::vector<std::string>{"/p"});
}

} // namespace
