// CMainFrame: the program's main window with its menu bar, the standard and transport toolbars
// (the transport toolbar is shown and hidden by "Barra de &estado"), the document's file
// commands (new, open, save, save as, recent files, dropped files, the save-changes question),
// the view's and document's editing commands, and the companion channel on which the main
// program hands it files.
#pragma once
#include "PlaybackCommands.h"
#include "RequestDialogs.h"
#include "VideoDoc.h"
#include "VideoView.h"

#include "registry/ProfileSettings.h"
#include "ui/qt/CompanionChannel.h"

#include <QMainWindow>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace fenmarrow {

inline constexpr const char* kWindowClass = "Fenmarrow:{C581044D-54CF-4630-A4EA-29EC018E4AFF}";

class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    ~CMainFrame() override;

    CVideoDoc& Document() { return *doc_; }
    CVideoView& View() { return *view_; }
    // The action of a command identifier (null when the program has none).
    QAction* Command(int id) const;
    QToolBar* TransportBar() const { return transport_; }
    QToolBar* StandardBar() const { return standard_; }

    // Opens a file as the command line, the companion channel and dropped files do (after the
    // save-changes question); false when the user cancelled or the file was refused.
    bool OpenFile(const std::string& path);
    // The save-changes question; false when the user cancelled.
    bool SaveModified();
    bool Listen();
    // Refreshes the enabled state of every command.
    void UpdateCommands();

protected:
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    QAction* Add(QMenu* menu, int id, const QString& text, const QList<QKeySequence>& keys = {});
    void BuildMenus();
    void BuildToolbars();
    void OnNew();
    void OnOpen();
    bool OnSave();
    bool OnSaveAs();
    void OnAbout();
    void AddRecent(const std::string& path);
    void RebuildRecent();
    void UpdateTitle();
    void Report(const std::string& message);

    registry::ProfileSettings settings_;
    std::unique_ptr<CVideoDoc> doc_;
    CVideoView* view_ = nullptr;
    QToolBar* standard_ = nullptr;
    QToolBar* transport_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::map<int, QAction*> actions_;
    std::vector<std::string> recent_;
    ui::CompanionListener companion_;
    std::unique_ptr<CPlaybackCommands> playback_;
    std::unique_ptr<CRequestDialogs> requests_;
};

} // namespace fenmarrow
