// The media list as a widget: rows of 60 pixels with a check box, a picture and the caption
// (first line bold, label and value lines on one tab stop). The rows, check marks and the
// information results live in the list's model; the widget draws them, forwards the user's
// clicks, and takes the worker's results from the mailbox when its ready message arrives.
#pragma once

#include "medialist/MediaInfoMailbox.h"
#include "medialist/MediaInfoWorker.h"
#include "medialist/MediaListModel.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>

#include "messages/qt/QtMessageTarget.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CMLCEdit;

class CMediaListCtrl : public QAbstractScrollArea {
public:
    static constexpr int kRowHeight = 60;
    static constexpr int kCheckWidth = 36;
    static constexpr int kPictureWidth = 76;
    static constexpr int kHeaderHeight = 22;

    explicit CMediaListCtrl(QWidget* parent = nullptr);
    ~CMediaListCtrl() override;

    // The settings; set them before the first ShowFolder.
    medialist::MediaListOptions& Options() { return m_model.options; }
    medialist::MediaListModel& Model() { return m_model; }

    // Lists the folder (an empty path: an empty list) and starts reading its files' information.
    void ShowFolder(const std::string& folder);
    void Refresh() { ShowFolder(m_model.Folder()); }
    void GoUpOneFolder();
    std::string GetFolderPath() const { return m_model.Folder(); }

    // Checked files in row order; with none checked the user is asked whether the selected
    // rows should go instead.
    void GetSelectedFiles(std::vector<std::string>& files);
    void UncheckAll();
    void SetSelectedRows(const std::set<int>& rows);
    const std::set<int>& SelectedRows() const { return m_selected; }
    // Row under a point of the viewport, -1 when none.
    int RowAt(const QPoint& viewportPos) const;
    QRect CheckCell(int row) const;
    // The question asked when nothing is checked (true: take the selected rows).
    std::function<bool()> askTakeSelected;

    // The header above the rows ("Todo", "Miniatura", "Nombre"); a click on "Todo" checks
    // every file row, or unchecks them all when all were checked.
    QWidget* Header() const { return m_pHeader; }
    void OnHeaderClick(int x);

    // Folder mode commands on the focused or selected files: rename in place (F2), delete with
    // its question (Delete), properties, play in the player and open in the editing program.
    bool BeginRename();
    void EndRename();
    void CancelRename();
    CMLCEdit* RenameEdit() const { return m_pEdit; }
    void DeleteSelected();
    void ShowProperties();
    void Play();
    void OpenInEditor();
    // The context menu of folder mode.
    void ShowContextMenu(const QPoint& globalPos);
    // Path of the focused row when it is a media file, else empty.
    std::string GetFocusedMediaFile() const;
    // The delete question (true: delete); a failed rename's report.
    std::function<bool()> askDelete;
    std::function<void(medialist::RenameOutcome, const std::string&)> onRenameFailed;
    // Files deleted or moved (the page tells the document).
    std::function<void()> onFilesChanged;

    // Waits until the worker read every row (the tests use it); false on timeout.
    bool WaitForInformation(int timeoutMs);

    // What the page hears of: a click, a sub-folder opened or the folder gone up, and a double
    // click on a row the page added.
    std::function<void()> onClick;
    std::function<void()> onFolderChanged;
    std::function<void(int)> onItemOpen;
    // Item mode: the context menu asked for at a point (the page shows its own).
    std::function<void(const QPoint&)> onItemContextMenu;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void StartWorker();
    void DrainResults();
    void UpdateScrollRange();
    int ContentWidth() const;

    medialist::MediaListModel m_model;
    medialist::MediaInfoWorker m_worker;
    msg::QtMessageTarget m_target;
    std::shared_ptr<medialist::MediaInfoMailbox> m_mailbox;
    std::set<int> m_selected;
    int m_focused = -1;
    QWidget* m_pHeader = nullptr;
    CMLCEdit* m_pEdit = nullptr;
    int m_pendingInfo = 0; // rows of this listing still without their information
};
