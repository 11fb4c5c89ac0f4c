// Main window with its menus and toolbar.
#include "MainFrame.h"

#include "MissingProgram.h"

#include "CopyDiscDlg.h"
#include "IsoBurnCommand.h"

#include "CloseAppDlg.h"
#include "CompanionLauncher.h"
#include "HelpFile.h"
#include "SkinArt.h"
#include "PowerOffWaitDlg.h"
#include "QuenlixView.h"
#include "SplashScreen.h"
#include "TaskListDlg.h"
#include "UiStrings.h"

#include "engine/QuenlixDoc.h"
#include "engine/StringTable.h"

#include "engine/Notifications.h"

#include "messages/qt/QtMessageTarget.h"
#include "registry/ProfileSettings.h"
#include "system/DeviceEvent.h"
#include "system/DeviceNotifier.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

CMainFrame::CMainFrame(CQuenlixDoc& doc) : m_doc(doc) {
    setWindowTitle(QString::fromStdString(GetAppName()));
    setMinimumSize(800, 560);
    m_pView = new CQuenlixView(doc, this);
    setCentralWidget(m_pView);

    auto* file = menuBar()->addMenu(AppText("&Archivo"));
    QAction* wizard = file->addAction(AppText("Asistente de configuración..."), m_pView, &CQuenlixView::OnSetupWizard);
    file->addSeparator();
    file->addAction(AppText("S&alir"), this, &QWidget::close);

    auto* extras = menuBar()->addMenu(AppText("&Extras"));
    QAction* kelvory = extras->addAction(AppText("Abrir &Kelvory..."), m_pView, &CQuenlixView::ExportToKelvory);
    QAction* fenmarrow = extras->addAction(AppText("Abrir &Fenmarrow..."), this,
                                           [this] { OpenCompanionOrTell(this, kFenmarrowCompanion, {}); });
    extras->addSeparator();
    extras->addAction(AppText("Grabar imagen ISO..."), this, [this] { OnBurnIsoImage(this, &m_doc); });
    extras->addAction(AppText("Copiar DVD de vídeo..."), this, [this] { OnCopyVideoDvd(this, m_doc); });
    extras->addSeparator();
    QAction* tasks = extras->addAction(AppText("Mostrar lista de &tareas activas..."), this, [this] { ShowTaskList(); });
    QAction* powerOff = extras->addAction(AppText("Apagar &ordenador cuando termine..."), this, [this] {
        if (m_doc.IsIdle())
            return;
        CPowerOffWaitDlg wait(m_doc, kPowerOffCountdown, this);
        wait.exec();
    });
    connect(extras, &QMenu::aboutToShow, this, [this, powerOff] { powerOff->setEnabled(!m_doc.IsIdle()); });

    auto* help = menuBar()->addMenu(AppText("Ay&uda"));
    QAction* helpContents = help->addAction(AppText("&Contenido de la ayuda..."), this, [this] {
        if (!OpenHelpFile())
            ShowMissingProgram(this, "el archivo de ayuda");
    });
    helpContents->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* update = help->addAction(AppText("Comprobar act&ualizaciones al arrancar"));
    update->setCheckable(true);
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    update->setChecked(profile.GetProfileInt("General", "UpdateCheck", 1) != 0);
    connect(update, &QAction::toggled, this, [](bool on) {
        registry::ProfileSettings("Castrona", "Sarvodan").WriteProfileInt("General", "UpdateCheck", on ? 1 : 0);
    });
    help->addSeparator();
    help->addAction(AppText("&Acerca de §APPNAME§..."), this, [this] {
        CSplashScreen about(false, this);
        about.exec();
    });

    auto* bar = addToolBar(UiText(217));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    bar->setMovable(false);
    kelvory->setIconText(QStringLiteral("Kelvory"));
    fenmarrow->setIconText(QStringLiteral("Fenmarrow"));
    wizard->setIconText(AppText("Asistente de configuración"));
    tasks->setIconText(AppText("Lista de tareas"));
    QAction* buttons[5] = {kelvory, fenmarrow, wizard, tasks, helpContents};
    const char* prompts[5] = {
        "Ejecuta la aplicación Kelvory para diseñar una cubierta de DVD o CD",
        "Ejecuta la aplicación del editor de vídeo",
        "Muestra el Asistente de configuración que le permite seleccionar los dispositivos que ha instalado",
        "Abre un cuadro de diálogo con una lista de tareas sin terminar",
        "Muestra la ayuda de la aplicación",
    };
    for (int i = 0; i < 5; ++i) {
        buttons[i]->setIcon(QIcon(QPixmap::fromImage(RenderToolbarIcon(i))));
        buttons[i]->setStatusTip(AppText(prompts[i]));
        buttons[i]->setToolTip(buttons[i]->iconText());
    }
    bar->addAction(kelvory);
    bar->addAction(fenmarrow);
    bar->addSeparator();
    bar->addAction(wizard);
    bar->addAction(tasks);
    bar->addSeparator();
    helpContents->setIconText(AppText("Ayuda"));
    bar->addAction(helpContents);
    resize(1024, 720);

    m_pMessages = std::make_unique<msg::QtMessageTarget>(this, [this](const MSG& m) {
        if (m.message != WM_DEVICECHANGE)
            return;
        if (m.wParam == DBT_DEVICEARRIVAL)
            m_doc.Notify(NOTIFY_DEVICE_ARRIVAL, 0);
        else if (m.wParam == DBT_DEVICEREMOVECOMPLETE)
            m_doc.Notify(NOTIFY_DEVICE_REMOVAL, 0);
    });
    // Without a device monitor (no udev) the program runs on without arrival notices.
    std::string error;
    sys::DeviceNotifier::Instance().Register(m_pMessages->Handle(), error);
}

CMainFrame::~CMainFrame() {
    sys::DeviceNotifier::Instance().Unregister(m_pMessages->Handle());
}

void CMainFrame::ShowTaskList() {
    CTaskListDlg dlg(m_doc, false, this);
    dlg.exec();
}

bool CMainFrame::AskClose() {
    if (m_doc.IsIdle())
        return true;
    CCloseAppDlg dlg(this);
    dlg.exec();
    switch (dlg.Result()) {
    case IDC_CLOSE_YES:
        return true;
    case IDC_CLOSE_POWEROFF: {
        // Closes only once the power-off was requested; cancelling the wait keeps the program.
        CPowerOffWaitDlg wait(m_doc, kPowerOffCountdown, this);
        return wait.exec() == QDialog::Accepted;
    }
    default:
        return false;
    }
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (AskClose())
        e->accept();
    else
        e->ignore();
}
