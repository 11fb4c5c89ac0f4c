// The main frame: menus, toolbars, file commands, recent files, drops and the companion channel.
#include "MainFrame.h"

#include "Artwork.h"

#include "HelpFile.h"
#include "ProgressDlg.h"
#include "SplashScreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

namespace fenmarrow {
namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kSettingsSection = "Settings";
constexpr int kRecentCount = 6;
constexpr const char* kFilter = "Archivos de Fenmarrow (*.vid)";

ViewPictures LoadPictures() {
    return {ArtBitmap(226), ArtBitmap(227), ArtBitmap(228), ArtBitmap(229)};
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

CMainFrame::CMainFrame()
    : settings_("Pellix", "Fenmarrow"),
      doc_(std::make_unique<CVideoDoc>([this](const std::string& m) { Report(m); })),
      companion_(kWindowClass, [this](const std::string& path) {
          raise();
          activateWindow();
          if (!path.empty())
              OpenFile(path);
      }) {
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    view_ = new CVideoView(*doc_, LoadPictures(), this);
    view_->onAddFileRequest = [this](const std::string& path) { view_->ImportFileAtCursor(path); };
    doc_->SetProgressRunner([this](CProgressWork& work) {
        CProgressDlg dialog(work, this);
        return dialog.DoModal();
    });
    setCentralWidget(view_);
    BuildMenus();
    BuildToolbars();
    playback_ = std::make_unique<CPlaybackCommands>(*this);
    requests_ = std::make_unique<CRequestDialogs>(*doc_, *view_, this);
    for (int i = 1; i <= kRecentCount; ++i) {
        std::string f = settings_.GetProfileString(kRecentSection, "File" + std::to_string(i));
        if (!f.empty())
            recent_.push_back(f);
    }
    RebuildRecent();
    if (auto geometry = settings_.GetProfileBinary(kSettingsSection, "MainFrame"))
        restoreGeometry(QByteArray(reinterpret_cast<const char*>(geometry->data()), int(geometry->size())));
    else
        resize(1024, 720);
    if (auto state = settings_.GetProfileBinary(kSettingsSection, "Bars"))
        restoreState(QByteArray(reinterpret_cast<const char*>(state->data()), int(state->size())));
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] { UpdateCommands(); });
    idle->start(250);
    UpdateTitle();
}

CMainFrame::~CMainFrame() {
    requests_.reset();
    playback_.reset(); // playback stops before the view goes
    delete view_; // it holds the document, which goes before the frame's children
}

bool CMainFrame::Listen() {
    return companion_.Listen();
}

void CMainFrame::Report(const std::string& message) {
    if (qEnvironmentVariableIsSet("FENMARROW_QUIET"))
        return;
    QMessageBox::warning(isVisible() ? this : nullptr, QStringLiteral("Fenmarrow"), Q(message));
}

QAction* CMainFrame::Command(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::Add(QMenu* menu, int id, const QString& text, const QList<QKeySequence>& keys) {
    QString shown = text;
    const int tab = shown.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        shown = shown.left(tab);
    auto* a = new QAction(shown, this);
    a->setData(id);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    if (menu)
        menu->addAction(a);
    else
        addAction(a);
    actions_[id] = a;
    return a;
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    connect(Add(file, 57600, QStringLiteral("&Nuevo\tCtrl+N"), {QKeySequence(Qt::CTRL | Qt::Key_N)}),
            &QAction::triggered, this, [this] { OnNew(); });
    connect(Add(file, 57601, QStringLiteral("&Abrir...\tCtrl+O"), {QKeySequence(Qt::CTRL | Qt::Key_O)}),
            &QAction::triggered, this, [this] { OnOpen(); });
    connect(Add(file, 57603, QStringLiteral("&Guardar\tCtrl+S"), {QKeySequence(Qt::CTRL | Qt::Key_S)}),
            &QAction::triggered, this, [this] { OnSave(); });
    connect(Add(file, 57604, QStringLiteral("Guardar &como...")), &QAction::triggered, this, [this] { OnSaveAs(); });
    file->addSeparator();
    connect(Add(file, 32843, QStringLiteral("Importar clip…")), &QAction::triggered, this,
            [this] { view_->OnImportClip(); });
    Add(file, 32849, QStringLiteral("Exportar película…"));
    file->addSeparator();
    recentMenu_ = file->addMenu(QStringLiteral("Último archivo editado"));
    file->addSeparator();
    connect(Add(file, 57665, QStringLiteral("S&alir")), &QAction::triggered, this, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Editar"));
    CClipEditor& ed = view_->Editor();
    connect(Add(edit, 57643, QStringLiteral("&Deshacer\tCtrl+Z"),
                {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}),
            &QAction::triggered, this, [this] { doc_->OnEditUndo(); });
    connect(Add(edit, 57644, QStringLiteral("&Repetir\tCtrl+Y"), {QKeySequence(Qt::CTRL | Qt::Key_Y)}),
            &QAction::triggered, this, [this] { doc_->OnEditRedo(); });
    edit->addSeparator();
    connect(Add(edit, 57635, QStringLiteral("Cor&tar\tCtrl+X"),
                {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
            &QAction::triggered, this, [&ed] { ed.Cut(); });
    connect(Add(edit, 57634, QStringLiteral("&Copiar\tCtrl+C"),
                {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}),
            &QAction::triggered, this, [&ed] { ed.Copy(); });
    connect(Add(edit, 57637, QStringLiteral("&Pegar\tCtrl+V"),
                {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}),
            &QAction::triggered, this, [&ed] { ed.Paste(); });
    edit->addSeparator();
    connect(Add(edit, 32884, QStringLiteral("&Dividir")), &QAction::triggered, this, [&ed] { ed.Split(); });

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&Vista"));
    QAction* bar = Add(viewMenu, 59393, QStringLiteral("Barra de &estado"));
    bar->setCheckable(true);
    bar->setChecked(true);
    connect(bar, &QAction::triggered, this, [this](bool on) { transport_->setVisible(on); });
    viewMenu->addSeparator();
    connect(Add(viewMenu, 32866, QStringLiteral("&Acercar\tMayús+I"), {QKeySequence(Qt::SHIFT | Qt::Key_I)}),
            &QAction::triggered, this, [&ed] { ed.ZoomIn(); });
    connect(Add(viewMenu, 32867, QStringLiteral("A&lejar\tMayús+O"), {QKeySequence(Qt::SHIFT | Qt::Key_O)}),
            &QAction::triggered, this, [&ed] { ed.ZoomOut(); });
    connect(Add(viewMenu, 32868, QStringLiteral("Ver &todos\tMayús+A")), &QAction::triggered, this,
            [&ed] { ed.ZoomAll(); });

    QMenu* video = menuBar()->addMenu(QStringLiteral("&Vídeo"));
    Add(video, 32847, QStringLiteral("&Reproducir"));
    Add(video, 32861, QStringLiteral("Reproducir &todos"));
    Add(video, 32848, QStringLiteral("&Detener"));
    Add(video, 32846, QStringLiteral("Pa&usa"));
    video->addSeparator();
    connect(Add(video, 32875, QStringLiteral("Ir a &principio")), &QAction::triggered, this,
            [&ed] { ed.GoToStart(); });
    connect(Add(video, 32863, QStringLiteral("Ir a &fin")), &QAction::triggered, this, [&ed] { ed.GoToEnd(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("A&yuda"));
    connect(Add(help, 57670, QStringLiteral("Ayuda"), {QKeySequence(Qt::Key_F1)}), &QAction::triggered, this,
            [] { OpenHelpFile(); });
    connect(Add(help, 57664, QStringLiteral("&Acerca de Fenmarrow...")), &QAction::triggered, this,
            [this] { OnAbout(); });
}

void CMainFrame::BuildToolbars() {
    struct Bar {
        QToolBar** bar;
        int toolbar, strip, objectId;
        const char* text;
    };
    for (const Bar& b : {Bar{&standard_, 128, 233, 59392, "Estándar"}, Bar{&transport_, 175, 231, 59393, "Transporte"}}) {
        auto* tb = addToolBar(QString::fromUtf8(b.text));
        tb->setObjectName(QStringLiteral("toolbar-%1").arg(b.objectId));
        tb->setIconSize(QSize(32, 32));
        int button = 0;
        for (int id : ToolbarCommands(b.toolbar)) {
            if (id == 0) {
                tb->addSeparator();
                continue;
            }
            QAction* a = Command(id);
            a->setIcon(QIcon(ToolbarButton(b.strip, button++)));
            tb->addAction(a);
        }
        *b.bar = tb;
    }
    connect(transport_, &QToolBar::visibilityChanged, this, [this](bool on) {
        if (QAction* a = Command(59393))
            a->setChecked(on);
    });
}

void CMainFrame::UpdateCommands() {
    CClipEditor& ed = view_->Editor();
    const bool selection = ed.CanCutOrCopy();
    const std::pair<int, bool> states[] = {
        {57643, doc_->CanUndo()}, {57644, doc_->CanRedo()}, {57635, selection}, {57634, selection},
        {57637, ed.CanPaste()},   {32884, ed.CanSplit()},   {32843, true},     {32849, false},
        {32847, false},           {32861, false},           {32848, false},     {32846, false},
    };
    for (const auto& [id, on] : states)
        if (QAction* a = Command(id))
            a->setEnabled(on);
    if (playback_)
        playback_->UpdateCommands();
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    const std::string& path = doc_->GetPathName();
    const QString name = path.empty() ? QStringLiteral("Ormsley") : QFileInfo(Q(path)).fileName();
    setWindowTitle(name + QStringLiteral(" - Fenmarrow"));
}

bool CMainFrame::SaveModified() {
    if (!doc_->IsModified())
        return true;
    const std::string& path = doc_->GetPathName();
    const QString name = path.empty() ? QStringLiteral("Ormsley") : QFileInfo(Q(path)).fileName();
    const auto answer = QMessageBox::question(this, QStringLiteral("Fenmarrow"),
                                              QStringLiteral("¿Desea guardar los cambios en %1?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return OnSave();
    return true;
}

bool CMainFrame::OpenFile(const std::string& path) {
    if (!SaveModified())
        return false;
    const bool ok = doc_->OnOpenDocument(path);
    if (ok && !doc_->GetPathName().empty())
        AddRecent(doc_->GetPathName());
    UpdateCommands();
    return ok;
}

void CMainFrame::OnNew() {
    if (!SaveModified())
        return;
    doc_->OnNewDocument();
    UpdateCommands();
}

void CMainFrame::OnOpen() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QString(), QString::fromUtf8(kFilter) +
                                                                              QStringLiteral(";;Todos los archivos (*)"));
    if (!path.isEmpty())
        OpenFile(path.toStdString());
}

bool CMainFrame::OnSave() {
    if (doc_->GetPathName().empty())
        return OnSaveAs();
    return doc_->OnSaveDocument(doc_->GetPathName());
}

bool CMainFrame::OnSaveAs() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como"), QStringLiteral("Ormsley.vid"),
                                                QString::fromUtf8(kFilter));
    if (path.isEmpty())
        return false;
    if (!IsProjectPath(path.toStdString()))
        path += QStringLiteral(".vid");
    if (!doc_->OnSaveDocument(path.toStdString()))
        return false;
    AddRecent(path.toStdString());
    UpdateTitle();
    return true;
}

void CMainFrame::OnAbout() {
    CSplashScreen about(false, this);
    about.exec();
}

void CMainFrame::AddRecent(const std::string& path) {
    std::erase(recent_, path);
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > kRecentCount)
        recent_.resize(kRecentCount);
    for (int i = 0; i < kRecentCount; ++i) {
        const std::string entry = "File" + std::to_string(i + 1);
        if (std::size_t(i) < recent_.size())
            settings_.WriteProfileString(kRecentSection, entry, recent_[std::size_t(i)]);
        else
            settings_.DeleteProfileEntry(kRecentSection, entry);
    }
    RebuildRecent();
}

void CMainFrame::RebuildRecent() {
    recentMenu_->clear();
    recentMenu_->setEnabled(!recent_.empty());
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(Q(recent_[i])));
        const std::string path = recent_[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (!SaveModified()) {
        e->ignore();
        return;
    }
    const QByteArray g = saveGeometry(), s = saveState();
    settings_.WriteProfileBinary(kSettingsSection, "MainFrame", reinterpret_cast<const BYTE*>(g.data()), UINT(g.size()));
    settings_.WriteProfileBinary(kSettingsSection, "Bars", reinterpret_cast<const BYTE*>(s.data()), UINT(s.size()));
    e->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        e->acceptProposedAction();
        OpenFile(urls.first().toLocalFile().toStdString());
    }
}

} // namespace fenmarrow
