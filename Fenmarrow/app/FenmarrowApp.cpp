// Start-up: single instance through the companion channel, the frame, the command line.
#include "FenmarrowApp.h"

#include "CommandLine.h"

#include "com/Com.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fenmarrow {
namespace {

// With FENMARROW_SCREENSHOT set, a picture of the window (or of one child) once it is shown and
// painted.
void ScheduleScreenshot(QWidget& window) {
    const char* path = std::getenv("FENMARROW_SCREENSHOT");
    if (!path || !*path)
        return;
    const QString file = QString::fromLocal8Bit(path);
    // FENMARROW_SCREENSHOT_WIDGET names one child (by object name) to take instead of the window.
    const QString part = QString::fromLocal8Bit(qgetenv("FENMARROW_SCREENSHOT_WIDGET"));
    QTimer::singleShot(1500, &window, [&window, file, part] {
        QWidget* shown = part.isEmpty() ? &window : window.findChild<QWidget*>(part);
        (shown ? shown : &window)->grab().save(file);
    });
}

} // namespace

int CFenmarrowApp::InitInstance(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args);
    std::string file = cl.file;
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::path abs = std::filesystem::absolute(file, ec);
        if (!ec)
            file = abs.lexically_normal().string();
    }
    if (ui::SendToRunningCompanion(kWindowClass, file)) {
        handedOver_ = true;
        return 0;
    }
    if (FAILED(CoInitialize(nullptr))) {
        QMessageBox::critical(nullptr, QStringLiteral("Fenmarrow"),
                              QStringLiteral("No se pudieron iniciar los componentes del programa."));
        return 1;
    }
    frame_ = std::make_unique<CMainFrame>();
    if (!frame_->Document().GetTimeline()) {
        std::fputs("Fenmarrow: no se puede crear la línea de tiempo (Ravelin no está registrado)\n", stderr);
        return 1;
    }
    frame_->Document().OnNewDocument();
    if (!file.empty() && !frame_->OpenFile(file))
        return 1;
    frame_->Listen();
    frame_->UpdateCommands();
    frame_->show();
    ScheduleScreenshot(*frame_);
    return 0;
}

} // namespace fenmarrow
