// Local-socket channel between the suite's programs.
#include "ui/qt/CompanionChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace ui {

std::string CompanionSocketName(const std::string& windowClass) {
    return windowClass + "." + std::to_string(getuid());
}

bool SendToRunningCompanion(const std::string& windowClass, const std::string& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(CompanionSocketName(windowClass)));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const std::string line = path + "\n";
    socket.write(line.data(), static_cast<qint64>(line.size()));
    const bool written = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return written;
}

bool CompanionListening(const std::string& windowClass) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(CompanionSocketName(windowClass)));
    const bool up = socket.waitForConnected(100);
    if (up)
        socket.abort();
    return up;
}

CompanionListener::CompanionListener(std::string windowClass, Handler onRequest)
    : m_class(std::move(windowClass)), m_handler(std::move(onRequest)) {}

CompanionListener::~CompanionListener() = default;

bool CompanionListener::Listen() {
    if (CompanionListening(m_class))
        return false;
    const QString name = QString::fromStdString(CompanionSocketName(m_class));
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<std::string>();
            auto take = [this, s, buffer] {
                *buffer += s->readAll().toStdString();
                const std::size_t nl = buffer->find('\n');
                if (nl == std::string::npos) {
                    if (buffer->size() > 65536) // no path is that long
                        s->abort();
                    return;
                }
                const std::string path = buffer->substr(0, nl);
                buffer->clear();
                s->disconnectFromServer();
                if (m_handler)
                    m_handler(path);
            };
            QObject::connect(s, &QLocalSocket::readyRead, s, take);
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            take();
        }
    });
    return true;
}

} // namespace ui
