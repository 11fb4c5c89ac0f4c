// Audio CD source page: drives, tracks and playing a track.
#include "AudioCDSrcPage.h"

#include "MediaListCtrl.h"
#include "UiStrings.h"

#include "devices/AudioCDSrcDev.h"
#include "engine/Notifications.h"
#include "engine/UserInterface.h"
#include "medialist/MediaCommands.h"

#include <QComboBox>
#include <QLabel>

std::string PlayerMissingText() {
    return "No se ha encontrado el reproductor del programa. Vuelva a instalar el programa para poder "
           "reproducir las pistas del CD.";
}

CAudioCDSrcPage::CAudioCDSrcPage(CQuenlixDoc* doc, CAudioCDSrcDev* device) : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    auto* driveLabel = new QLabel(AppText("Unidad de CD:"), this);
    driveLabel->setGeometry(8, 8, 90, 24);
    m_pDrives = new QComboBox(this);
    m_pDrives->setGeometry(100, 8, 220, 24);
    auto* tracksLabel = new QLabel(AppText("Pistas de audio disponibles en CD"), this);
    tracksLabel->setGeometry(8, 40, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->setGeometry(8, 60, 312, 380);
    AddAnchor(driveLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pDrives, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(tracksLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pDrives, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_pDevice->SetCurrentDriveIndex(index);
        m_pDevice->ReadTracks();
        RefreshTracks();
    });
    m_pList->onItemOpen = [this](int row) { PlayTrack(row); };
    m_pDevice->checkedRows = [this] { return CheckedRows(); };
}

CAudioCDSrcPage::~CAudioCDSrcPage() {
    m_pDevice->checkedRows = nullptr;
}

void CAudioCDSrcPage::Reload() {
    RefreshDrives();
    m_pDevice->ReadTracks();
    RefreshTracks();
}

void CAudioCDSrcPage::OnFirstShow() { Reload(); }

void CAudioCDSrcPage::OnAppNotify(UINT code, LPARAM) {
    if (FirstShowDone() && (code == NOTIFY_DEVICE_ARRIVAL || code == NOTIFY_DEVICE_REMOVAL))
        Reload();
}

void CAudioCDSrcPage::RefreshDrives() {
    const int remembered = m_pDrives->currentIndex();
    m_pDrives->clear();
    m_pDevice->ScanDrives();
    for (const CdDriveEntry& drive : m_pDevice->GetDrives())
        m_pDrives->addItem(AppText(drive.text), QString::fromStdString(drive.id));
    m_pDrives->setCurrentIndex(remembered >= 0 && remembered < m_pDrives->count() ? remembered : 0);
}

void CAudioCDSrcPage::RefreshTracks() {
    const std::vector<int> ticked = m_pList->Model().CheckedRows();
    m_pList->Model().Clear();
    for (const std::string& text : m_pDevice->GetTrackTexts())
        m_pList->Model().AddImageItem(int(m_pList->Model().Rows().size()), text, nullptr);
    for (int row : ticked)
        if (row < int(m_pList->Model().Rows().size()))
            m_pList->Model().SetChecked(row, true);
    m_pList->viewport()->update();
}

std::vector<int> CAudioCDSrcPage::CheckedRows() {
    std::vector<int> rows = m_pList->Model().CheckedRows();
    if (rows.empty() && !m_pList->SelectedRows().empty() && m_pList->askTakeSelected && m_pList->askTakeSelected())
        rows.assign(m_pList->SelectedRows().begin(), m_pList->SelectedRows().end());
    return rows;
}

void CAudioCDSrcPage::PlayTrack(int row) {
    const std::string path = m_pDevice->GetTrackSourcePath(row);
    if (path.empty())
        return; // nothing selected
    if (FAILED(medialist::OpenWithCompanion(medialist::kPlayerProgram, path)))
        UI().ShowMissingComponent(PlayerMissingText(), "");
}
