// How the suite's programs find a running instance of each other: a program listens on a
// per-user local socket named after its main window class. A caller that finds it sends one
// UTF-8 line, the path to open (empty: just come to the front), and the listener brings its
// window to the front and opens the path.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace ui {

// The socket name for a window class and the current user.
std::string CompanionSocketName(const std::string& windowClass);

// Hands `path` to the running program of that window class; false when none listens.
bool SendToRunningCompanion(const std::string& windowClass, const std::string& path, int timeoutMs = 300);

// Whether a program of that window class listens now.
bool CompanionListening(const std::string& windowClass);

// The listening side, on the Qt event loop of the thread that made it.
class CompanionListener {
public:
    using Handler = std::function<void(const std::string& path)>;
    CompanionListener(std::string windowClass, Handler onRequest);
    ~CompanionListener();
    CompanionListener(const CompanionListener&) = delete;
    CompanionListener& operator=(const CompanionListener&) = delete;

    // Starts listening; a socket left behind by an ended instance is replaced. False when another
    // instance listens already or the socket cannot be made.
    bool Listen();

private:
    std::string m_class;
    Handler m_handler;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace ui
