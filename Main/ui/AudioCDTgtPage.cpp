// Audio CD target page: tracks, gauge, burner and the burn.
#include "AudioCDTgtPage.h"

#include "BurnProgressDlg.h"
#include "ExProgressCtrl.h"
#include "FlatButton.h"
#include "MediaListCtrl.h"
#include "SelectBurnerDlg.h"
#include "UiStrings.h"

#include "devices/AudioCDTgtDev.h"
#include "devices/AudioCdText.h"
#include "devices/DiscHelpers.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "engine/UserInterface.h"

#include <QComboBox>
#include <QLabel>

std::string DiscEngineMissingText() {
    return "No se ha encontrado el componente de grabación de discos. Vuelva a instalar el programa para "
           "poder grabar discos.";
}

CAudioCDTgtPage::CAudioCDTgtPage(CQuenlixDoc* doc, CAudioCDTgtDev* device) : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    auto* tracksLabel = new QLabel(AppText("Lista de pistas"), this);
    tracksLabel->setGeometry(8, 8, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().checkBoxes = false;
    m_pList->Options().showAudio = true;
    m_pList->Options().showVideo = false;
    m_pList->setGeometry(8, 28, 312, 300);
    auto* burnerLabel = new QLabel(AppText("Dispositivo de grabación:"), this);
    burnerLabel->setGeometry(8, 336, 312, 18);
    m_pBurners = new QComboBox(this);
    m_pBurners->setGeometry(8, 356, 312, 24);
    auto* gaugeLabel = new QLabel(AppText("Indicador de nivel de llenado:"), this);
    gaugeLabel->setGeometry(8, 386, 200, 18);
    m_pGauge = new CExProgressCtrl(this);
    m_pGauge->setGeometry(8, 406, 220, 20);
    m_pGauge->SetRange(0, 1000);
    m_pBurn = new CFlatButton(this);
    m_pBurn->SetIcon(345);
    m_pBurn->setText(AppText("Grabar"));
    m_pBurn->setGeometry(236, 400, 84, 40);
    AddAnchor(tracksLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(burnerLabel, ANCHOR_LEFT | ANCHOR_BOTTOM);
    AddAnchor(gaugeLabel, ANCHOR_LEFT | ANCHOR_BOTTOM);
    AddAnchor(m_pBurners, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pGauge, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pBurn, ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pBurn, &QAbstractButton::clicked, this, [this] { OnBurn(); });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pDevice->trackFiles = [this] { return GetAllFiles(); };
    runProgress = [this](const discengines::EngineJobSlots& job) {
        CBurnProgressDlg dlg(job, this);
        dlg.exec();
        return dlg.Succeeded();
    };
}

CAudioCDTgtPage::~CAudioCDTgtPage() {
    m_pDevice->trackFiles = nullptr;
}

void CAudioCDTgtPage::OnFirstShow() {
    RefreshList();
    FillBurnerCombo();
}

void CAudioCDTgtPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if (code == NOTIFY_TASK_FINISHED || code == NOTIFY_TASK_CANCELLED || code == NOTIFY_FILES_CHANGED)
        RefreshList();
}

void CAudioCDTgtPage::RefreshList() {
    m_pList->ShowFolder(m_pDevice->GetBurnFolder());
    UpdateFillGauge();
}

void CAudioCDTgtPage::UpdateFillGauge() {
    m_pGauge->SetPos(CdFillGaugePosition(GetFilesSize(m_pDevice->GetBurnFolder(), "wav")));
}

void CAudioCDTgtPage::FillBurnerCombo() {
    ::FillBurnerCombo(m_pBurners, discengines::ReadBurnerItems(m_pDevice->GetEngine()));
}

std::vector<std::string> CAudioCDTgtPage::GetAllFiles() const {
    std::vector<std::string> files;
    for (const auto& row : m_pList->Model().Rows())
        if (!row.path.empty() && row.kind != medialist::MEDIAROW_FOLDER)
            files.push_back(row.path);
    return files;
}

void CAudioCDTgtPage::OnBurn() {
    IAudioCdBurner* engine = m_pDevice->GetEngine();
    if (!engine) {
        UI().ShowMissingComponent(DiscEngineMissingText(), "");
        return;
    }
    for (const std::string& file : GetAllFiles())
        engine->AddTrack(core::Bstr::FromUtf8(file).Get()); // refusals come back through the result
    // The chosen burner's place in the engine's list; -1 (none) ends in the engine's failure.
    if (FAILED(engine->Start(m_pBurners->currentIndex()))) {
        UI().MessageBox("El grabador está ocupado con otro trabajo.", MessageIcon::Error);
        return;
    }
    runProgress(discengines::JobSlotsOf(engine));
}
