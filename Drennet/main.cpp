// Drennet: the media player. With a file it plays the file at once and ends when playback ends
// (status 1 when the file cannot be played); without one it shows the clips beside it.
// SIGINT and SIGTERM end playback like closing the window, with status 1.
#include "CommandLine.h"
#include "DrennetApp.h"
#include "MainFrame.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

namespace {
volatile std::sig_atomic_t g_cancelled = 0;
void OnSignal(int) { g_cancelled = 1; }
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drennet"));
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const drennet::CommandLine line = drennet::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    CDrennetApp drennet;
    if (!drennet.InitInstance(line))
        return drennet.ExitCode();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (g_cancelled)
            QApplication::exit(1);
    });
    cancel.start(50);
    const int status = QApplication::exec();
    return drennet.ExitCode() != 0 ? drennet.ExitCode() : status;
}
