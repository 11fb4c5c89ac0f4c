// Folder list page: hint and heading over the list, anchored to the page's edges.
#include "FolderListPage.h"

#include "MediaListCtrl.h"

#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"

#include <QLabel>

CFolderListPage::CFolderListPage(CQuenlixDoc* doc, FolderListPageSetup setup)
    : CDevicePageWnd(doc), m_setup(std::move(setup)) {
    resize(328, 448);
    int y = 8;
    if (!m_setup.hint.empty()) {
        auto* hint = new QLabel(QString::fromStdString(m_setup.hint), this);
        hint->setWordWrap(true);
        hint->setGeometry(8, y, 312, 36);
        AddAnchor(hint, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
        y += 40;
    }
    auto* heading = new QLabel(QString::fromStdString(m_setup.heading), this);
    heading->setGeometry(8, y, 312, 18);
    AddAnchor(heading, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options() = m_setup.list;
    m_pList->setGeometry(8, y + 20, 312, 440 - y - 20);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
}

void CFolderListPage::OnFirstShow() {
    m_pList->ShowFolder(m_setup.folder ? m_setup.folder() : std::string());
}

void CFolderListPage::OnAppNotify(UINT code, LPARAM) {
    if (FirstShowDone() && m_setup.refreshCodes.count(code))
        OnFirstShow();
}

void CFolderListPage::GetSelectedFiles(std::vector<std::string>& files) {
    if (m_setup.selection)
        m_pList->GetSelectedFiles(files);
}

void CFolderListPage::ClearSelection() {
    if (m_setup.selection)
        m_pList->UncheckAll();
}
