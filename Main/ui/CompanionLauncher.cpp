// Companion activation over QLocalSocket, start beside the executable otherwise.
#include "CompanionLauncher.h"

#include "system/Process.h"
#include "ui/qt/CompanionChannel.h"

#include <QApplication>
#include <QTimer>

#include <memory>


bool CompanionRunning(const CompanionInfo& c) {
    return ui::CompanionListening(c.windowClass);
}

namespace {

// Keeps the wait cursor while the started companion comes up, without blocking the event loop.
void WaitForCompanion(const CompanionInfo& c) {
    if (!QCoreApplication::instance())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* timer = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, c] {
        *waited += 500;
        if (CompanionRunning(c) || *waited >= kCompanionWaitLimitMs) {
            timer->stop();
            timer->deleteLater();
            QApplication::restoreOverrideCursor();
        }
    });
    timer->start(500);
}

} // namespace

bool OpenCompanion(const CompanionInfo& c, const std::string& path, const std::string& programDir) {
    if (ui::SendToRunningCompanion(c.windowClass, path))
        return true;
    std::vector<std::string> args;
    if (!path.empty() || c.emptyArgument)
        args.push_back(path);
    const std::string dir = programDir.empty() ? sys::ExecutableDir() : programDir;
    if (dir.empty())
        return false;
    pid_t pid = 0;
    if (FAILED(sys::StartProcess(dir + "/" + c.program, args, pid)))
        return false;
    sys::DetachProcess(pid);
    WaitForCompanion(c);
    return true;
}
