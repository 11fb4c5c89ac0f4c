// Companion activation over QLocalSocket, start beside the executable otherwise.
#include "CompanionLauncher.h"

#include "system/Process.h"

#include <QLocalSocket>

#include <unistd.h>

std::string CompanionSocketName(const CompanionInfo& c) {
    return std::string(c.windowClass) + "." + std::to_string(getuid());
}

std::string CompanionActivationMessage(const std::string& path) {
    return path + "\n";
}

bool OpenCompanion(const CompanionInfo& c, const std::string& path) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(CompanionSocketName(c)));
    if (socket.waitForConnected(300)) {
        const std::string msg = CompanionActivationMessage(path);
        socket.write(msg.data(), static_cast<qint64>(msg.size()));
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        return true;
    }
    std::vector<std::string> args;
    if (!path.empty() || c.emptyArgument)
        args.push_back(path);
    pid_t pid = 0;
    if (FAILED(sys::StartSibling(c.program, args, pid)))
        return false;
    sys::DetachProcess(pid);
    return true;
}
