// Games console page: every navigation stores the list's folder in the device.
#include "SonyPS3TgtPage.h"

#include "FlatButton.h"
#include "FolderCombo.h"
#include "MediaListCtrl.h"

#include "devices/SonyPS3TgtDev.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"

#include <QLabel>

CSonyPS3TgtPage::CSonyPS3TgtPage(CQuenlixDoc* doc, CSonyPS3TgtDev* device) : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    auto* folderLabel = new QLabel(QStringLiteral("Carpeta destino:"), this);
    folderLabel->setGeometry(8, 8, 200, 18);
    m_pCombo = new CFolderCombo(this);
    m_pCombo->setGeometry(8, 28, 276, 24);
    m_pUp = new CFlatButton(this);
    m_pUp->SetIcon(372);
    m_pUp->setGeometry(292, 28, 28, 24);
    auto* videosLabel = new QLabel(QStringLiteral("Vídeos en dispositivo"), this);
    videosLabel->setGeometry(8, 60, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().checkBoxes = false;
    m_pList->setGeometry(8, 80, 312, 360);
    AddAnchor(folderLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pCombo, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pUp, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(videosLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pUp, &QAbstractButton::clicked, m_pList, [this] { m_pList->GoUpOneFolder(); });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pList->onFolderChanged = [this] {
        m_pCombo->SelectFolder(m_pList->GetFolderPath());
        m_pDevice->SetFolderPath(m_pList->GetFolderPath());
    };
    m_pCombo->onFolderChosen = [this] {
        m_pList->ShowFolder(m_pCombo->CurrentPath());
        // A place without a folder leaves the device without one: the transfer is refused.
        m_pDevice->SetFolderPath(m_pList->GetFolderPath());
    };
}

void CSonyPS3TgtPage::OnFirstShow() {
    m_pList->ShowFolder(m_pDevice->GetFolderPath());
    m_pCombo->SelectFolder(m_pDevice->GetFolderPath());
}

void CSonyPS3TgtPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if ((code >= NOTIFY_TASK_FINISHED && code <= NOTIFY_DEVICE_REMOVAL) || code == NOTIFY_FILES_CHANGED)
        m_pList->Refresh();
}
