// CMainFrame: the cover program's main window: the menu bar, the toolbars "Estándar", "Modo
// dibujo" and "Ver" in one row, the view, the title bar at the bottom, the context menu
// "Edición", the file commands (new, open, save, recent files, dropped files after the save
// question), the document's dialogs, printing, and the companion channel on the window class
// "Kelvory:{51F4AC79-8F16-484e-8093-B81C41AD271F}".
#pragma once

#include "AppDialogs.h"
#include "ui/qt/CompanionChannel.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>

class CKelvoryApp;
class CKelvoryView;
class CTitleBar;
class QAction;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CKelvoryApp& app);
    ~CMainFrame() override;

    CKelvoryView* View() const { return m_pView; }
    CTitleBar* TitleBar() const { return m_pTitleBar; }
    QAction* Action(int id) const;
    QToolBar* ToolBar(int index) const { return m_toolbars[index]; }
    QMenu* ContextMenu() const { return m_pContext; }

    // Runs a menu command; false when it is unknown or disabled.
    bool OnCommand(int id);
    // Enables and checks every command as the view and the document say.
    void UpdateCommandUI();

    // The start-up document: a disc-information file is imported into a new cover (the New
    // dialog first); a cover or template is opened. False (with the reason shown) ends the
    // program.
    bool OpenStartFile(const std::string& path);
    bool NewDocument();
    // Open (menu, recent list, drop, hand-over): after the save question. A file that cannot be
    // read leaves the open cover as it was.
    bool OpenDocumentFile(const std::string& path);
    // A path handed over by another program: a disc-information file is imported into the
    // current cover (which becomes modified); anything else is opened. While a dialog is open
    // the path waits until it closes.
    void OnHandedPath(const std::string& path);
    // The save question for a modified document: false when the user cancels or saving fails.
    bool SaveModified();
    bool DoSave(bool saveAs);

    void StartListening();
    void UpdateRecentMenu();
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBars();
    QAction* MakeAction(int id, const QString& text, std::initializer_list<QKeySequence> keys = {},
                        bool checkable = false);
    bool LoadInto(const std::string& path, bool reportFailure);
    QString OpenFailure(const std::string& path) const;
    void OnTitleInfo();
    void OnSaveTemplate();
    void OnPaperSetup();
    void OnPrint();
    void OnPrintPreview();

    CKelvoryApp& m_app;
    CKelvoryView* m_pView;
    CTitleBar* m_pTitleBar;
    QToolBar* m_toolbars[3] = {};
    QMenu* m_pContext = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    std::map<int, QAction*> m_actions;
    std::unique_ptr<kelvory::CAppDialogs> m_dialogs;
    std::unique_ptr<ui::CompanionListener> m_listener;
    bool m_screenshotTaken = false;
};
