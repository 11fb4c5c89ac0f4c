// The shared part of the video disc target pages.
#include "VideoDiscTgtPage.h"

#include "AudioCDTgtPage.h"
#include "BurnProgressDlg.h"
#include "ExProgressCtrl.h"
#include "FlatButton.h"
#include "MediaListCtrl.h"
#include "MenuDesignerDlg.h"
#include "SelectBurnerDlg.h"
#include "UiStrings.h"

#include "devices/DvdCapacity.h"
#include "devices/VideoDiscTgtDev.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "engine/StringTable.h"
#include "engine/UserInterface.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void RunMenuDesigner(CVideoDiscTgtDev* device, menu::MenuTemplate& design, QWidget* parent,
                     const std::function<bool(CMenuDesignerDlg&)>& run) {
    device->SendTitlesToEngine();
    ComPtr<IDiscMenu> discMenu;
    if (IDiscAuthor* engine = device->GetEngine())
        engine->QueryInterface(IID_IDiscMenu, discMenu.GetVoidAddress());
    CMenuDesignerDlg dlg(discMenu.Get(), &design, parent);
    if (run(dlg))
        design = dlg.Template();
}

CVideoDiscTgtPage::CVideoDiscTgtPage(CQuenlixDoc* doc, CVideoDiscTgtDev* device, const std::vector<const char*>& discTypes,
                                     bool sortByDate)
    : CDevicePageWnd(doc), m_pDevice(device) {
    menu::LoadFactoryPreset(m_template, 0);
    resize(328, 436);
    auto* titlesLabel = new QLabel(AppText("Lista de títulos"), this);
    titlesLabel->setGeometry(8, 36, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().checkBoxes = false;
    m_pList->Options().showFolders = false;
    m_pList->Options().sortByDate = sortByDate;
    m_pList->setGeometry(8, 56, 312, 190);
    auto* volumeLabel = new QLabel(AppText("Nombre del volumen:"), this);
    volumeLabel->setGeometry(8, 10, 140, 18);
    m_pVolume = new QLineEdit(this);
    m_pVolume->setGeometry(150, 8, 170, 22);
    auto* typeLabel = new QLabel(AppText("Tipo de disco:"), this);
    typeLabel->setGeometry(8, 252, 312, 18);
    m_pDiscType = new QComboBox(this);
    for (const char* item : discTypes)
        m_pDiscType->addItem(QString::fromUtf8(item));
    m_pDiscType->setGeometry(8, 270, 312, 24);
    auto* burnerLabel = new QLabel(AppText("Dispositivo de grabación:"), this);
    burnerLabel->setGeometry(8, 298, 312, 18);
    m_pBurners = new QComboBox(this);
    m_pBurners->setGeometry(8, 316, 312, 24);
    auto* gaugeLabel = new QLabel(AppText("Indicador de nivel de llenado:"), this);
    gaugeLabel->setGeometry(8, 344, 200, 18);
    m_pGauge = new CExProgressCtrl(this);
    m_pGauge->setGeometry(8, 362, 312, 20);
    m_pGauge->SetRange(0, kFillGaugeRange);
    m_pBurn = new CFlatButton(this);
    m_pBurn->SetIcon(345);
    m_pBurn->setText(AppText("Grabar"));
    m_pBurn->setGeometry(8, 384, 80, 48);
    m_pIso = new CFlatButton(this);
    m_pIso->SetIcon(373);
    m_pIso->setText(AppText("Crear imagen ISO"));
    m_pIso->setGeometry(92, 384, 100, 48);
    m_pDesigner = new QPushButton(AppText("Diseñador de menús..."), this);
    m_pDesigner->setGeometry(196, 396, 124, 26);

    AddAnchor(m_pVolume, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(titlesLabel, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (QWidget* w : {static_cast<QWidget*>(burnerLabel), static_cast<QWidget*>(typeLabel), static_cast<QWidget*>(gaugeLabel)})
        AddAnchor(w, ANCHOR_LEFT | ANCHOR_BOTTOM);
    for (QWidget* w : {static_cast<QWidget*>(m_pBurners), static_cast<QWidget*>(m_pDiscType), static_cast<QWidget*>(m_pGauge)})
        AddAnchor(w, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pBurn, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pIso, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // Kept beside the two picture buttons when the page grows.
    AddAnchor(m_pDesigner, ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pBurn, &QAbstractButton::clicked, this, [this] { OnBurn(); });
    QObject::connect(m_pIso, &QAbstractButton::clicked, this, [this] { OnCreateIso(); });
    QObject::connect(m_pDesigner, &QPushButton::clicked, this, [this] { OnMenuDesigner(); });
    QObject::connect(m_pDiscType, &QComboBox::currentIndexChanged, this, [this](int i) { OnDiscTypeChange(i); });
    m_pList->onFilesChanged = [this] { m_pDoc->Notify(NOTIFY_FILES_CHANGED, 0); };
    m_pDevice->titleFiles = [this] { return GetAllFiles(); };
    m_pDevice->volumeName = [this] { return GetPageVolumeName(); };
    runProgress = [this](const discengines::EngineJobSlots& job) {
        CBurnProgressDlg dlg(job, this);
        dlg.exec();
        return dlg.Succeeded();
    };
    chooseIsoPath = [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("iso");
        dialog.setNameFilter(QString::fromUtf8("Archivos de imagen ISO (*.iso)"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front().toStdString()
                   : std::string();
    };
    runDesigner = [](CMenuDesignerDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
}

CVideoDiscTgtPage::~CVideoDiscTgtPage() {
    m_pDevice->titleFiles = nullptr;
    m_pDevice->volumeName = nullptr;
}

void CVideoDiscTgtPage::OnFirstShow() {
    RefreshList();
    FillBurnerCombo();
    m_pDiscType->setCurrentIndex(0);
    m_pVolume->setText(QString::fromStdString(LoadStringText(103)));
}

void CVideoDiscTgtPage::OnAppNotify(UINT code, LPARAM) {
    if (!FirstShowDone())
        return;
    if (code == NOTIFY_TASK_FINISHED || code == NOTIFY_TASK_CANCELLED || code == NOTIFY_FILES_CHANGED)
        RefreshList();
}

void CVideoDiscTgtPage::RefreshList() {
    m_pList->ShowFolder(m_pDevice->GetBurnFolder());
    UpdateFillGauge();
}

void CVideoDiscTgtPage::UpdateFillGauge() {
    m_pGauge->SetPos(FillGaugePosition(m_pDevice->GetExistingSize(), m_pDevice->GetCapacity()));
}

void CVideoDiscTgtPage::FillBurnerCombo() {
    ::FillBurnerCombo(m_pBurners, discengines::ReadBurnerItems(m_pDevice->GetEngine()));
}

std::vector<std::string> CVideoDiscTgtPage::GetAllFiles() const {
    std::vector<std::string> files;
    for (const auto& row : m_pList->Model().Rows())
        if (!row.path.empty() && row.kind != medialist::MEDIAROW_FOLDER)
            files.push_back(row.path);
    return files;
}

std::string CVideoDiscTgtPage::GetPageVolumeName() const { return m_pVolume->text().toStdString(); }

void CVideoDiscTgtPage::OnDiscTypeChange(int index) {
    if (index < 0)
        return;
    m_pDevice->SetDiscType(index);
    UpdateFillGauge();
}

void CVideoDiscTgtPage::StartJob(const std::string& target, bool image) {
    IDiscAuthor* engine = m_pDevice->GetEngine();
    if (!engine) {
        UI().ShowMissingComponent(DiscEngineMissingText(), "");
        return;
    }
    ComPtr<IDiscMenu> discMenu;
    if (SUCCEEDED(engine->QueryInterface(IID_IDiscMenu, discMenu.GetVoidAddress())))
        menu::ApplyMenuTemplate(discMenu.Get(), m_template);
    if (!m_pDevice->StartBurn(target, image)) {
        UI().MessageBox("El grabador está ocupado con otro trabajo.", MessageIcon::Error);
        return;
    }
    runProgress(discengines::JobSlotsOf(engine));
}

void CVideoDiscTgtPage::OnBurn() { StartJob(ChosenBurnerDrive(m_pBurners), false); }

void CVideoDiscTgtPage::OnCreateIso() {
    const std::string path = chooseIsoPath();
    if (!path.empty())
        StartJob(path, true);
}

void CVideoDiscTgtPage::OnMenuDesigner() { RunMenuDesigner(m_pDevice, m_template, this, runDesigner); }
