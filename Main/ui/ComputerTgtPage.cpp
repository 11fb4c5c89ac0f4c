// Computer target page: the list's folder is the device's output folder; the format list picks
// the device's handler and the profile list that handler's profile.
#include "ComputerTgtPage.h"

#include "FlatButton.h"
#include "FolderCombo.h"
#include "FormatDlg.h"
#include "MediaListCtrl.h"

#include "devices/ComputerTgtDev.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "formats/FormatSettingsStore.h"
#include "registry/ProfileSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

CComputerTgtPage::CComputerTgtPage(CQuenlixDoc* doc, CComputerTgtDev* device)
    : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    auto label = [this](const char* text, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(8, y, 300, 18);
        return l;
    };
    QLabel* folderLabel = label("Carpeta destino:", 8);
    m_pCombo = new CFolderCombo(this);
    m_pCombo->setGeometry(8, 28, 276, 24);
    m_pUp = new CFlatButton(this);
    m_pUp->SetIcon(372);
    m_pUp->setGeometry(292, 28, 28, 24);
    QLabel* formatLabel = label("Formato de archivo de destino:", 58);
    m_pFormats = new QComboBox(this);
    m_pFormats->setGeometry(8, 78, 312, 24);
    QLabel* profileLabel = label("Perfil:", 108);
    m_pProfiles = new QComboBox(this);
    m_pProfiles->setGeometry(8, 128, 224, 24);
    m_pSettings = new QPushButton(QStringLiteral("Ajustes..."), this);
    m_pSettings->setGeometry(240, 128, 80, 24);
    QLabel* contentLabel = label("Contenido actual de carpeta destino", 160);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().showAudio = true;
    m_pList->Options().checkBoxes = false;
    m_pList->setGeometry(8, 180, 312, 260);

    AddAnchor(folderLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pCombo, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pUp, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(formatLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pFormats, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(profileLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pProfiles, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pSettings, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(contentLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pUp, &QAbstractButton::clicked, m_pList, [this] {
        m_pList->GoUpOneFolder();
        m_pDevice->SetFolderPath(m_pList->GetFolderPath());
    });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pList->onFolderChanged = [this] {
        m_pCombo->SelectFolder(m_pList->GetFolderPath());
        m_pDevice->SetFolderPath(m_pList->GetFolderPath());
    };
    m_pCombo->onFolderChosen = [this] { ShowFolder(m_pCombo->CurrentPath()); };
    QObject::connect(m_pFormats, &QComboBox::currentIndexChanged, m_pProfiles, [this](int index) {
        m_pDevice->SelectFormat(index);
        FillProfiles();
    });
    QObject::connect(m_pProfiles, &QComboBox::currentIndexChanged, m_pProfiles, [this](int index) {
        if (CTargetHandler* h = m_pDevice->GetCurrentHandler(); h && index >= 0)
            h->SelectProfile(index);
    });
    QObject::connect(m_pSettings, &QAbstractButton::clicked, this, [this] {
        CTargetHandler* h = m_pDevice->GetCurrentHandler();
        if (!h)
            return;
        CFormatDlg dlg(*h, this);
        // OK keeps the settings for the next run; Cancel has put the old ones back.
        if (dlg.exec() == QDialog::Accepted) {
            registry::ProfileSettings profile("Castrona", "Sarvodan");
            SaveFormatSettings(*h, profile, m_pDevice->GetName(), h->GetFormatName());
        }
        // A profile chosen in the dialog shows in the profile list.
        FillProfiles();
    });
}

void CComputerTgtPage::ShowFolder(const std::string& folder) {
    // A place without a file-system path lists nothing and leaves the device without a folder,
    // so a transfer into it is refused.
    m_pList->ShowFolder(folder);
    m_pDevice->SetFolderPath(folder);
}

void CComputerTgtPage::OnFirstShow() {
    std::vector<std::string> names;
    m_pDevice->GetFormatNames(names);
    // The settings confirmed in an earlier run, format by format.
    const registry::ProfileSettings profile("Castrona", "Sarvodan");
    for (int i = 0; i < int(names.size()); ++i)
        if (CTargetHandler* h = m_pDevice->GetHandler(i))
            LoadFormatSettings(*h, profile, m_pDevice->GetName(), names[std::size_t(i)]);
    {
        const QSignalBlocker block(m_pFormats);
        m_pFormats->clear();
        for (const auto& n : names)
            m_pFormats->addItem(QString::fromStdString(n));
        m_pFormats->setCurrentIndex(names.empty() ? -1 : 0);
    }
    m_pDevice->SelectFormat(m_pFormats->currentIndex());
    const std::string folder = m_pDevice->GetFolderPath();
    ShowFolder(folder);
    m_pCombo->SelectFolder(folder);
    FillProfiles();
}

void CComputerTgtPage::FillProfiles() {
    const QSignalBlocker block(m_pProfiles);
    m_pProfiles->clear();
    CTargetHandler* h = m_pDevice->GetCurrentHandler();
    if (!h)
        return;
    std::vector<std::string> names;
    h->GetProfileNames(names);
    for (const auto& n : names)
        m_pProfiles->addItem(QString::fromStdString(n));
    // The list shows the profile the handler has now, so list and handler agree.
    m_pProfiles->setCurrentIndex(names.empty() ? -1 : std::clamp(h->GetCurrentProfile(), 0, int(names.size()) - 1));
}

void CComputerTgtPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if (code == NOTIFY_TASK_FINISHED || code == NOTIFY_TASK_CANCELLED || code == NOTIFY_FILES_CHANGED)
        m_pList->Refresh();
}
