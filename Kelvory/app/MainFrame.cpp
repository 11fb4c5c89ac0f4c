// The cover program's main window.
#include "MainFrame.h"

#include "AppArt.h"
#include "CoverKinds.h"
#include "CoverPrinter.h"
#include "CustomPaperDlg.h"
#include "DiscInfoReader.h"
#include "HelpFile.h"
#include "KelvoryApp.h"
#include "KelvoryView.h"
#include "NewCoverDlg.h"
#include "PrintCommands.h"
#include "QtText.h"
#include "SaveTemplateDlg.h"
#include "SplashScreen.h"
#include "TitleBar.h"
#include "TitleInfoDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

#include <unistd.h>

using namespace kelvory;

namespace {

const QString kCoverFilter = QStringLiteral("Cubiertas de Kelvory (*.cover);;Plantillas (*.covtempl);;"
                                            "Información de disco (*.xml);;Todos los archivos (*)");

QKeySequence Key(QKeyCombination k) {
    return QKeySequence(k);
}

} // namespace

CMainFrame::CMainFrame(CKelvoryApp& app) : m_app(app) {
    setObjectName(QString::fromLatin1(CKelvoryApp::kWindowClass));
    setAcceptDrops(true);
    m_pView = new CKelvoryView(this);
    setCentralWidget(m_pView);
    m_pTitleBar = new CTitleBar(this);
    setStatusBar(m_pTitleBar);
    CreateMenus();
    CreateToolBars();
    m_dialogs = std::make_unique<CAppDialogs>(this, m_pContext);
    m_pView->SetDialogs(m_dialogs.get());
    CKelvoryDoc& doc = app.Document();
    doc.SetUpdateViews([this] { m_pView->OnUpdate(); });
    doc.SetNewCoverChooser([this, &doc] {
        CNewCoverDlg dialog(doc.Templates(), this);
        dialog.exec();
        return dialog.Choice();
    });
    m_pView->SetDocument(&doc);
    // A cover opened later shows its disc first, as a fresh view does.
    m_pView->m_nCurrentKind = kelvory::CANVAS_DISC;
    m_pView->viewport()->installEventFilter(this);
    // Accelerators look at their command's state, which is brought up to date first.
    qApp->installEventFilter(this);
    resize(1000, 760);
    UpdateTitle();
    UpdateRecentMenu();
    // The commands' state follows the selection and the document, as the framework's idle update.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    idle->start(200);
}

CMainFrame::~CMainFrame() {
    m_pView->SetDialogs(nullptr);
    m_app.Document().SetUpdateViews({});
    m_app.Document().SetNewCoverChooser({});
}

QAction* CMainFrame::MakeAction(int id, const QString& text, std::initializer_list<QKeySequence> keys,
                                bool checkable) {
    QAction* a = new QAction(text, this);
    a->setData(id);
    a->setShortcuts(QList<QKeySequence>(keys));
    a->setShortcutContext(Qt::WindowShortcut);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions[id] = a;
    addAction(a);
    return a;
}

QAction* CMainFrame::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    m_pFileMenu = bar->addMenu(QStringLiteral("&Archivo"));
    QMenu* file = m_pFileMenu;
    file->addAction(MakeAction(ID_FILE_NEW, QStringLiteral("&Nuevo"), {Key(Qt::CTRL | Qt::Key_N)}));
    file->addAction(MakeAction(ID_FILE_OPEN, QStringLiteral("&Abrir..."), {Key(Qt::CTRL | Qt::Key_O)}));
    file->addAction(MakeAction(ID_FILE_SAVE, QStringLiteral("&Guardar"), {Key(Qt::CTRL | Qt::Key_S)}));
    file->addAction(MakeAction(ID_FILE_SAVE_AS, QStringLiteral("Guardar &como...")));
    file->addSeparator();
    file->addAction(MakeAction(ID_SAVE_TEMPLATE, QStringLiteral("Guardar plan&tilla...")));
    file->addSeparator();
    file->addAction(MakeAction(ID_TITLE_INFO, QStringLiteral("&Editar información de título...")));
    file->addSeparator();
    file->addAction(MakeAction(ID_PAPER_SETUP, QStringLiteral("Config&uración de papel...")));
    file->addAction(MakeAction(ID_FILE_PRINT_PREVIEW, QStringLiteral("&Vista previa de impresión")));
    file->addAction(MakeAction(ID_FILE_PRINT, QStringLiteral("&Imprimir..."), {Key(Qt::CTRL | Qt::Key_P)}));
    m_pRecentSeparator = file->addSeparator();
    file->addSeparator();
    file->addAction(MakeAction(ID_APP_EXIT, QStringLiteral("S&alir")));

    QMenu* edit = bar->addMenu(QStringLiteral("&Editar"));
    edit->addAction(MakeAction(ID_EDIT_UNDO, QStringLiteral("&Deshacer"),
                               {Key(Qt::CTRL | Qt::Key_Z), Key(Qt::ALT | Qt::Key_Backspace)}));
    edit->addAction(MakeAction(ID_EDIT_REDO, QStringLiteral("&Rehacer"),
                               {Key(Qt::CTRL | Qt::Key_Y), Key(Qt::CTRL | Qt::ALT | Qt::Key_Backspace)}));
    edit->addSeparator();
    edit->addAction(MakeAction(ID_SELECT_ALL, QStringLiteral("Seleccion&ar todo"), {Key(Qt::CTRL | Qt::Key_A)}));
    edit->addSeparator();
    edit->addAction(MakeAction(ID_EDIT_CUT, QStringLiteral("Cor&tar"),
                               {Key(Qt::CTRL | Qt::Key_X), Key(Qt::SHIFT | Qt::Key_Delete)}));
    edit->addAction(MakeAction(ID_EDIT_COPY, QStringLiteral("&Copiar"),
                               {Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)}));
    edit->addAction(MakeAction(ID_EDIT_PASTE, QStringLiteral("&Pegar"),
                               {Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)}));
    edit->addSeparator();
    edit->addAction(MakeAction(ID_DELETE, QStringLiteral("&Eliminar"), {Key(QKeyCombination(Qt::Key_Delete))}));
    // The view handles Delete itself as well; the menu's shortcut would take the key first.
    Action(ID_DELETE)->setShortcutContext(Qt::WidgetShortcut);

    QMenu* view = bar->addMenu(QStringLiteral("&Ver"));
    view->addAction(MakeAction(ID_VIEW_FRONT, QStringLiteral("Folleto"), {}, true));
    view->addAction(MakeAction(ID_VIEW_BACK, QStringLiteral("Folleto trasero"), {}, true));
    view->addAction(MakeAction(ID_VIEW_INLAY, QStringLiteral("Inlay"), {}, true));
    view->addAction(MakeAction(ID_VIEW_DISC, QStringLiteral("Disco"), {}, true));
    view->addSeparator();
    view->addAction(MakeAction(ID_ZOOM_IN, QStringLiteral("Acercar"), {Key(Qt::SHIFT | Qt::Key_I)}));
    view->addAction(MakeAction(ID_ZOOM_OUT, QStringLiteral("Alejar"), {Key(Qt::SHIFT | Qt::Key_O)}));
    view->addAction(MakeAction(ID_ZOOM_FIT, QStringLiteral("Ver todo"), {Key(Qt::SHIFT | Qt::Key_A)}));
    view->addSeparator();
    QAction* status = MakeAction(ID_VIEW_STATUS_BAR, QStringLiteral("Barra de e&stado"), {}, true);
    status->setChecked(true);
    view->addAction(status);

    QMenu* draw = bar->addMenu(QStringLiteral("&Dibujar"));
    draw->addAction(MakeAction(ID_MODE_SELECT, QStringLiteral("Modo de &selección"), {}, true));
    draw->addAction(MakeAction(ID_MODE_TEXT, QStringLiteral("&Texto"), {}, true));
    draw->addAction(MakeAction(ID_MODE_RECT, QStringLiteral("&Rectángulos"), {}, true));
    draw->addAction(MakeAction(ID_MODE_IMAGE, QStringLiteral("&Imágenes"), {}, true));
    draw->addSeparator();
    draw->addAction(MakeAction(ID_PEN_COLOR, QStringLiteral("Color de &pluma...")));
    draw->addAction(MakeAction(ID_FILL_COLOR, QStringLiteral("Color de &relleno...")));
    draw->addSeparator();
    QMenu* arrange = draw->addMenu(QStringLiteral("Organiz&ar"));
    arrange->addAction(MakeAction(ID_TO_FRONT, QStringLiteral("Traer al &frente"),
                                  {Key(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)}));
    arrange->addAction(MakeAction(ID_FORWARD, QStringLiteral("&Traer adelante"),
                                  {Key(Qt::KeypadModifier | Qt::Key_Plus)}));
    arrange->addAction(MakeAction(ID_BACKWARD, QStringLiteral("&Enviar atrás"),
                                  {Key(Qt::KeypadModifier | Qt::Key_Minus)}));
    arrange->addAction(MakeAction(ID_TO_BACK, QStringLiteral("Enviar al &fondo"),
                                  {Key(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)}));

    QMenu* help = bar->addMenu(QStringLiteral("A&yuda"));
    help->addAction(MakeAction(ID_HELP, QStringLiteral("Índice de ayuda..."), {Key(QKeyCombination(Qt::Key_F1))}));
    help->addSeparator();
    help->addAction(MakeAction(ID_APP_ABOUT, QStringLiteral("&Acerca de Kelvory...")));

    MakeAction(ID_PROPERTIES, QStringLiteral("&Propiedades de objeto..."));
    m_pContext = new QMenu(QStringLiteral("Edición"), this);
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        m_pContext->addAction(Action(id));
    m_pContext->addSeparator();
    for (int id : {ID_TO_FRONT, ID_FORWARD, ID_BACKWARD, ID_TO_BACK})
        m_pContext->addAction(Action(id));
    m_pContext->addSeparator();
    m_pContext->addAction(Action(ID_PROPERTIES));
    for (QMenu* m : {file, edit, view, draw, arrange, m_pContext})
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateToolBars() {
    struct Bar {
        const char* title;
        std::initializer_list<int> ids;
    };
    const Bar bars[] = {
        {"Estándar",
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT, 0,
          ID_HELP}},
        {"Modo dibujo", {ID_MODE_SELECT, ID_MODE_RECT, ID_MODE_TEXT, ID_MODE_IMAGE}},
        {"Ver", {ID_VIEW_DISC, ID_VIEW_INLAY, ID_VIEW_FRONT, ID_VIEW_BACK}},
    };
    int n = 0;
    for (const Bar& b : bars) {
        QToolBar* tb = addToolBar(QString::fromUtf8(b.title));
        tb->setObjectName(QString::fromUtf8(b.title));
        tb->setIconSize(QSize(24, 24));
        for (int id : b.ids) {
            if (id == 0) {
                tb->addSeparator();
                continue;
            }
            QAction* a = Action(id);
            a->setIcon(CommandIcon(id));
            tb->addAction(a);
        }
        m_toolbars[n++] = tb;
    }
}

void CMainFrame::UpdateCommandUI() {
    for (auto& [id, action] : m_actions) {
        const CommandState s = m_pView->QueryCommand(id);
        if (!s.known)
            continue;
        action->setEnabled(s.enabled);
        if (action->isCheckable())
            action->setChecked(s.checked);
    }
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(m_pTitleBar->isVisible());
    UpdateTitle();
}

bool CMainFrame::OnCommand(int id) {
    const CommandState s = m_pView->QueryCommand(id);
    if (s.known) {
        const bool done = m_pView->OnCommand(id);
        UpdateCommandUI();
        return done;
    }
    switch (id) {
    case ID_FILE_NEW:
        if (SaveModified())
            NewDocument();
        break;
    case ID_FILE_OPEN: {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QString(), kCoverFilter);
        if (!path.isEmpty())
            OpenDocumentFile(path.toStdString());
        break;
    }
    case ID_FILE_SAVE:
        DoSave(false);
        break;
    case ID_FILE_SAVE_AS:
        DoSave(true);
        break;
    case ID_SAVE_TEMPLATE:
        OnSaveTemplate();
        break;
    case ID_TITLE_INFO:
        OnTitleInfo();
        break;
    case ID_PAPER_SETUP:
        OnPaperSetup();
        break;
    case ID_FILE_PRINT:
        OnPrint();
        break;
    case ID_FILE_PRINT_PREVIEW:
        OnPrintPreview();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_APP_ABOUT: {
        CSplashScreen about(this);
        about.exec();
        break;
    }
    case ID_HELP:
        OpenHelpFile();
        break;
    case ID_VIEW_STATUS_BAR:
        m_pTitleBar->setVisible(!m_pTitleBar->isVisible());
        break;
    default:
        return false;
    }
    UpdateCommandUI();
    return true;
}

void CMainFrame::UpdateTitle() {
    CKelvoryDoc& doc = m_app.Document();
    const QString name = doc.GetPathName().empty() ? QStringLiteral("Sin título")
                                                   : QFileInfo(QString::fromStdString(doc.GetPathName())).fileName();
    const QString title = name + QStringLiteral(" - Kelvory");
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::UpdateRecentMenu() {
    for (QAction* a : m_recentActions) {
        m_pFileMenu->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    QAction* before = nullptr;
    const auto actions = m_pFileMenu->actions();
    const int at = static_cast<int>(actions.indexOf(m_pRecentSeparator));
    if (at >= 0 && at + 1 < actions.size())
        before = actions[at + 1];
    int n = 1;
    for (const std::string& path : m_app.RecentFiles()) {
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(n++).arg(QString::fromStdString(path)), m_pFileMenu);
        connect(a, &QAction::triggered, this, [this, path] { OpenDocumentFile(path); });
        m_pFileMenu->insertAction(before, a);
        m_recentActions.push_back(a);
    }
}

QString CMainFrame::OpenFailure(const std::string& path) const {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return QStringLiteral("No se puede abrir %1: el archivo no existe.").arg(QString::fromStdString(path));
    if (::access(path.c_str(), R_OK) != 0)
        return QStringLiteral("No se puede abrir %1: no tiene permiso para leerlo.").arg(QString::fromStdString(path));
    return QStringLiteral("Formato de archivo inesperado.");
}

bool CMainFrame::LoadInto(const std::string& path, bool reportFailure) {
    CKelvoryDoc& doc = m_app.Document();
    if (CDiscInfoReader::IsDiscInfoPath(path)) {
        // Imported into the current cover, which keeps its own path.
        if (!doc.ImportDiscInfo(path)) {
            if (reportFailure)
                CKelvoryApp::ShowMessage(this, OpenFailure(path));
            return false;
        }
        m_pView->OnUpdate();
        return true;
    }
    // Tried in a scratch document first, so a damaged file leaves the open cover as it was.
    CKelvoryDoc trial(doc.Templates(), nullptr);
    if (!trial.OnOpenDocument(path)) {
        if (reportFailure)
            CKelvoryApp::ShowMessage(this, OpenFailure(path));
        return false;
    }
    if (!doc.OnOpenDocument(path)) {
        if (reportFailure)
            CKelvoryApp::ShowMessage(this, OpenFailure(path));
        m_pView->OnUpdate();
        return false;
    }
    m_app.AddToRecentFileList(path);
    m_pView->OnUpdate();
    UpdateTitle();
    return true;
}

bool CMainFrame::OpenStartFile(const std::string& path) {
    if (CDiscInfoReader::IsDiscInfoPath(path) && !NewDocument())
        return false;
    return LoadInto(path, true);
}

bool CMainFrame::NewDocument() {
    CKelvoryDoc& doc = m_app.Document();
    const bool ok = doc.OnNewDocument();
    if (!ok)
        CKelvoryApp::ShowMessage(this, QStringLiteral("No se puede abrir la plantilla: %1")
                                           .arg(QString::fromStdString(doc.LastError())));
    doc.SetPathName({});
    doc.SetModifiedFlag(false);
    m_pView->OnUpdate();
    UpdateTitle();
    return true;
}

bool CMainFrame::OpenDocumentFile(const std::string& path) {
    if (!CDiscInfoReader::IsDiscInfoPath(path) && !SaveModified())
        return false;
    return LoadInto(path, true);
}

void CMainFrame::OnHandedPath(const std::string& path) {
    raise();
    activateWindow();
    if (path.empty())
        return;
    // While a dialog is open it may be editing an object of the cover; the path waits for it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(300, this, [this, path] { OnHandedPath(path); });
        return;
    }
    OpenDocumentFile(path);
}

bool CMainFrame::SaveModified() {
    CKelvoryDoc& doc = m_app.Document();
    if (!doc.IsModified())
        return true;
    const QString name = doc.GetPathName().empty() ? QStringLiteral("Sin título")
                                                   : QString::fromStdString(doc.GetPathName());
    const int answer = CKelvoryApp::AskYesNoCancel(this, QStringLiteral("¿Desea guardar los cambios en %1?").arg(name));
    if (answer < 0)
        return false;
    return answer == 0 || DoSave(false);
}

bool CMainFrame::DoSave(bool saveAs) {
    CKelvoryDoc& doc = m_app.Document();
    std::string path = doc.GetPathName();
    if (saveAs || path.empty()) {
        QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como"),
                                                      QString::fromStdString(path),
                                                      QStringLiteral("Cubiertas de Kelvory (*.cover)"));
        if (chosen.isEmpty())
            return false;
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".cover");
        path = chosen.toStdString();
    }
    if (!doc.OnSaveDocument(path)) {
        CKelvoryApp::ShowMessage(this, QStringLiteral("No se puede guardar %1: %2")
                                           .arg(QString::fromStdString(path), QString::fromStdString(doc.LastError())));
        return false;
    }
    m_app.AddToRecentFileList(path);
    UpdateTitle();
    return true;
}

void CMainFrame::OnTitleInfo() {
    m_app.Document().EditTitleInformation([this](CKelvoryDoc& doc) {
        CTitleInfoDlg dialog(doc, this);
        return dialog.exec() == QDialog::Accepted;
    });
    m_pView->viewport()->update();
}

void CMainFrame::OnSaveTemplate() {
    CSaveTemplateDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CKelvoryDoc& doc = m_app.Document();
    const bool saved = doc.SaveAsTemplate(dialog.m_strName, [this](const std::string& path) {
        return CKelvoryApp::AskYesNo(this, QStringLiteral("La plantilla %1 ya existe. ¿Desea reemplazarla?")
                                               .arg(QString::fromStdString(path)));
    });
    if (!saved && doc.LastError() != "template exists")
        CKelvoryApp::ShowMessage(this, QStringLiteral("No se puede guardar la plantilla: %1")
                                           .arg(QString::fromStdString(doc.LastError())));
}

void CMainFrame::OnPaperSetup() {
    CCustomPaperDlg dialog(m_app.PrintSetup(), CanvasSizesOf(m_app.Document()), this);
    dialog.exec();
}

void CMainFrame::OnPrint() {
    QString error;
    if (!PrintWithDialog(this, m_app.Document(), m_app.PrintSetup(), error) && !error.isEmpty())
        CKelvoryApp::ShowMessage(this, error);
}

void CMainFrame::OnPrintPreview() {
    PrintPreview(this, m_app.Document(), m_app.PrintSetup());
}

void CMainFrame::StartListening() {
    m_listener = std::make_unique<ui::CompanionListener>(
        CKelvoryApp::kWindowClass, [this](const std::string& path) { OnHandedPath(path); });
    m_listener->Listen();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    activateWindow();
    OpenDocumentFile(urls.first().toLocalFile().toStdString());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this)
            UpdateCommandUI();
    }
    if (watched == m_pView->viewport() && event->type() == QEvent::Paint && !m_screenshotTaken) {
        const QByteArray target = qgetenv("KELVORY_SCREENSHOT");
        if (!target.isEmpty()) {
            m_screenshotTaken = true;
            const QString path = QString::fromLocal8Bit(target);
            // Written aside and renamed, so whoever waits for the file never reads half a picture.
            QTimer::singleShot(0, this, [this, path] {
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && grab().save(&file, "PNG"))
                    file.commit();
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
