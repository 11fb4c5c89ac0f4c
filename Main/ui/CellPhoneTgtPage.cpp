// Mobile phone page: the list's folder is the device's output folder; folder and profile go to
// the program's profile when the user changes them, never from the page's destruction (the
// device is already half gone by then).
#include "CellPhoneTgtPage.h"

#include "FlatButton.h"
#include "FolderCombo.h"
#include "MediaListCtrl.h"

#include "devices/CellPhoneTgtDev.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"

#include <QComboBox>
#include <QLabel>

CCellPhoneTgtPage::CCellPhoneTgtPage(CQuenlixDoc* doc, CCellPhoneTgtDev* device)
    : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    auto* hint = new QLabel(
        QStringLiteral("Conecte su teléfono móvil al ordenador y busque la carpeta de vídeo del teléfono móvil."), this);
    hint->setWordWrap(true);
    hint->setGeometry(8, 8, 312, 36);
    auto* folderLabel = new QLabel(QStringLiteral("Carpeta destino:"), this);
    folderLabel->setGeometry(8, 48, 200, 18);
    m_pCombo = new CFolderCombo(this);
    m_pCombo->setGeometry(8, 68, 276, 24);
    m_pUp = new CFlatButton(this);
    m_pUp->SetIcon(372);
    m_pUp->setGeometry(292, 68, 28, 24);
    auto* videosLabel = new QLabel(QStringLiteral("Vídeos en dispositivo"), this);
    videosLabel->setGeometry(8, 156, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().checkBoxes = false;
    m_pList->setGeometry(8, 176, 312, 264);
    auto* profileLabel = new QLabel(QStringLiteral("Perfil:"), this);
    profileLabel->setGeometry(8, 100, 200, 18);
    m_pProfiles = new QComboBox(this);
    m_pProfiles->setGeometry(8, 120, 312, 24);

    AddAnchor(hint, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(folderLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pCombo, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pUp, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(videosLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(profileLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pProfiles, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);

    QObject::connect(m_pUp, &QAbstractButton::clicked, m_pList, [this] { m_pList->GoUpOneFolder(); });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pList->onFolderChanged = [this] {
        m_pCombo->SelectFolder(m_pList->GetFolderPath());
        Navigated(m_pList->GetFolderPath());
    };
    m_pCombo->onFolderChosen = [this] {
        const std::string folder = m_pCombo->CurrentPath();
        m_pList->ShowFolder(folder);
        Navigated(folder);
    };
    QObject::connect(m_pProfiles, &QComboBox::currentIndexChanged, m_pProfiles, [this](int index) {
        if (index < 0)
            return;
        m_pDevice->GetHandler().SelectProfile(index);
        Store();
    });
}

void CCellPhoneTgtPage::OnFirstShow() {
    m_storedFolder = m_pDevice->RestoreSettings();
    m_pList->ShowFolder(m_storedFolder);
    m_pCombo->SelectFolder(m_storedFolder);
    const QSignalBlocker block(m_pProfiles);
    std::vector<std::string> names;
    m_pDevice->GetHandler().GetProfileNames(names);
    for (const auto& n : names)
        m_pProfiles->addItem(QString::fromStdString(n));
    m_pProfiles->setCurrentIndex(names.empty() ? -1 : m_pDevice->GetHandler().GetCurrentProfile());
}

void CCellPhoneTgtPage::Navigated(const std::string& folder) {
    // A place without a folder leaves the device without one (the transfer is then refused)
    // and is not stored.
    m_pDevice->SetFolderPath(folder);
    if (!folder.empty())
        m_storedFolder = folder;
    Store();
}

void CCellPhoneTgtPage::Store() {
    if (FirstShowDone())
        m_pDevice->StoreSettings(m_storedFolder, m_pProfiles->currentIndex());
}

void CCellPhoneTgtPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if (code == NOTIFY_TASK_FINISHED || code == NOTIFY_TASK_CANCELLED || code == NOTIFY_FILES_CHANGED)
        m_pList->Refresh();
}
