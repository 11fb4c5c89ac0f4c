// Computer source page: the combo and the list follow each other; finished, cancelled and
// changed files list the folder again, keeping the check marks.
#include "ComputerSrcPage.h"

#include "FlatButton.h"
#include "FolderCombo.h"
#include "MediaListCtrl.h"

#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"

#include "system/KnownFolders.h"

#include <QLabel>

CComputerSrcPage::CComputerSrcPage(CQuenlixDoc* doc) : CDevicePageWnd(doc) {
    resize(328, 448);
    auto* label = new QLabel(QStringLiteral("Carpeta origen:"), this);
    label->setGeometry(8, 8, 200, 18);
    m_pCombo = new CFolderCombo(this);
    m_pCombo->setGeometry(8, 28, 276, 24);
    m_pUp = new CFlatButton(this);
    m_pUp->SetIcon(372);
    m_pUp->setGeometry(292, 28, 28, 24);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().showAudio = true;
    m_pList->setGeometry(8, 60, 312, 380);
    AddAnchor(label, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pCombo, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pUp, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pUp, &QAbstractButton::clicked, m_pList, [this] { m_pList->GoUpOneFolder(); });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pList->onFolderChanged = [this] { m_pCombo->SelectFolder(m_pList->GetFolderPath()); };
    m_pCombo->onFolderChosen = [this] { m_pList->ShowFolder(m_pCombo->CurrentPath()); };
}

void CComputerSrcPage::OnFirstShow() {
    std::string videos;
    if (FAILED(sys::GetKnownFolder(CSIDL_MYVIDEO, videos)))
        videos.clear();
    m_pList->ShowFolder(videos);
    m_pCombo->SelectFolder(videos);
}

void CComputerSrcPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if (code == NOTIFY_TASK_FINISHED || code == NOTIFY_TASK_CANCELLED || code == NOTIFY_FILES_CHANGED)
        m_pList->Refresh();
}

void CComputerSrcPage::GetSelectedFiles(std::vector<std::string>& files) {
    m_pList->GetSelectedFiles(files);
}

void CComputerSrcPage::ClearSelection() {
    m_pList->UncheckAll();
}
