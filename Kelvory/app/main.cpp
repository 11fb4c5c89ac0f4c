// Kelvory: the disc cover designer. A path on the command line is opened (a ".cover" file, a
// template, or disc information ending in ".xml"); when another Kelvory already runs, the path is
// handed to it and this start ends.
#include "CommandLine.h"
#include "KelvoryApp.h"
#include "MainFrame.h"

#include "ui/qt/CompanionChannel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvory"));
    std::vector<std::string> args(argv + 1, argv + argc);
    const kelvory::CommandLine line = kelvory::ParseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "Kelvory: " << line.error << "\n";
        return 2;
    }
    if (ui::CompanionListening(CKelvoryApp::kWindowClass)) {
        const std::string path = line.file ? QFileInfo(QString::fromStdString(*line.file)).absoluteFilePath().toStdString()
                                           : std::string();
        if (ui::SendToRunningCompanion(CKelvoryApp::kWindowClass, path, 3000))
            return 0;
    }
    CKelvoryApp kelvory;
    if (!kelvory.InitInstance(line))
        return 1;
    return QApplication::exec();
}
