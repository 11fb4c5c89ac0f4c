// Start-up of the main program.
#include "QuenlixApp.h"

#include "DecoderBlacklist.h"
#include "MountNotices.h"
#include "QtTranslations.h"
#include "Screenshots.h"
#include "SendToRun.h"
#include "StartupUpdate.h"

#include "ui/DevicePages.h"
#include "ui/MainFrame.h"
#include "ui/QtUserInterface.h"
#include "ui/QuenlixView.h"
#include "ui/SplashScreen.h"

#include "devices/ComponentSetup.h"
#include "devices/StandardDevices.h"
#include "engine/CancelSignals.h"
#include "engine/ExCommandLineInfo.h"
#include "engine/PartialOutput.h"
#include "engine/StringTable.h"

#include "com/Com.h"
#include "registry/ProfileSettings.h"

#include "SarvodanVersion.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

void Message(const std::string& text) {
    QMessageBox::information(nullptr, QString::fromStdString(GetAppName()), QString::fromStdString(ReplaceAppName(text)));
}

} // namespace

int RunQuenlixApp(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(GetAppName()));
    InstallQtSpanishTranslations(app);
    if (FAILED(CoInitialize(nullptr))) {
        Message(LoadStringText(100).empty()
                    ? "Error de inicialización de OLE. Compruebe que las bibliotecas OLE son la versión correcta."
                    : LoadStringText(100));
        return 1;
    }
    auto ui = std::make_shared<CQtUserInterface>();
    SetUserInterface(ui);
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    AddToFfdshowBlacklist();
    RegisterTransferComponents();

    CExCommandLineInfo cmd;
    cmd.ParseCommandLine(argc, argv);

    // SIGINT and SIGTERM: the queue's next step cancels the running transfer; this timer then
    // ends every event loop (a message box's included), and the program ends with the signal's
    // status once the document has deleted the partial files.
    InstallCancelSignals();
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [&signalWatch] {
        if (const int code = CancelSignalExitCode()) {
            signalWatch.stop();
            QTimer::singleShot(300, [code] { QCoreApplication::exit(code); });
        }
    });
    signalWatch.start(100);

    int result = 0;
    if (!cmd.m_strSendToDevice.empty()) {
        result = RunSendTo(cmd.m_strSendToDevice, cmd.m_fileList);
        SetUserInterface(nullptr);
        CoUninitialize();
        if (const int code = CancelSignalExitCode())
            return code;
        return result;
    }

    auto splash = std::make_unique<CSplashScreen>(true);
    splash->show();
    splash->StartCloseTimer(1500);

    auto doc = CreateQuenlixDoc();
    RemoveStalePartialOutputs(*doc);
    AttachDevicePages(*doc);
    {
        CMainFrame frame(*doc);
        ui->SetOwner(&frame);
        frame.show();
        // Volumes mounted and unmounted while the program runs reach the pages as device
        // arrivals and removals; stopped before the window goes.
        const auto mounts = StartMountNotices();
        if (profile.GetProfileInt("General", "FirstStart", 1) != 0) {
            profile.WriteProfileInt("General", "FirstStart", 0);
            QTimer::singleShot(0, frame.View(), [&frame] { frame.View()->OnSetupWizard(); });
        }
        // The update check runs on a worker; a newer build opens the update dialog over the window.
        CStartupUpdate updateCheck(&frame);
        CStartupUpdate::Options updateOptions;
        updateOptions.runningBuild = GetBuildNumber();
        updateOptions.language = LoadStringText(105).empty() ? "US" : LoadStringText(105);
        updateCheck.Start(ReadStartupUpdateSettings(profile), updateOptions);
        ScheduleScreenshots(frame, *doc);
        result = app.exec();
        ui->SetOwner(nullptr);
    }
    splash.reset();
    doc.reset();
    SetUserInterface(nullptr);
    CoUninitialize();
    if (const int code = CancelSignalExitCode())
        return code;
    return result;
}
