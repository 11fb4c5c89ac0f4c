// Video DVD source page: drive list, title list, context menu and the title properties dialog.
#include "VideoDVDSrcPage.h"

#include "MediaListCtrl.h"
#include "ThemeIcons.h"
#include "ThumbnailPicture.h"
#include "TitlePropertiesDlg.h"
#include "UiStrings.h"

#include "dvd/TitleCaption.h"

#include "engine/Notifications.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>

namespace {

// The title picture, made once.
std::shared_ptr<const medialist::Picture> TitlePicture() {
    static const std::shared_ptr<const medialist::Picture> picture = [] {
        QImage image = ThemePicture("media-optical", 48);
        if (image.isNull())
            image = ThemePicture("video-x-generic", 48);
        auto p = PictureFromImage(image);
        return p ? p : std::make_shared<const medialist::Picture>();
    }();
    return picture;
}

} // namespace

CVideoDVDSrcPage::CVideoDVDSrcPage(CQuenlixDoc* doc, CVideoDVDSrcDev* device)
    : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    m_pHeading = new QLabel(AppText("Conjuntos de títulos disponibles en DVD"), this);
    m_pHeading->setGeometry(8, 8, 312, 18);
    m_pList = new CMediaListCtrl(this);
    m_pList->setGeometry(8, 28, 312, 380);
    m_pDriveLabel = new QLabel(AppText("Unidad de DVD:"), this);
    m_pDriveLabel->setGeometry(8, 418, 100, 22);
    m_pDrives = new QComboBox(this);
    m_pDrives->setGeometry(108, 416, 212, 24);
    AddAnchor(m_pHeading, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pDriveLabel, ANCHOR_LEFT | ANCHOR_BOTTOM);
    AddAnchor(m_pDrives, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pDrives, &QComboBox::activated, this, [this](int index) { OnDriveChosen(index); });
    m_pList->onItemOpen = [this](int) { ShowTitleProperties(); };
    m_pList->onItemContextMenu = [this](const QPoint& at) { ShowContextMenu(at); };
    runDialog = [](CTitlePropertiesDlg& dlg) { return dlg.exec(); };
}

void CVideoDVDSrcPage::OnFirstShow() {
    RefreshDrives();
    ReadDisc();
}

void CVideoDVDSrcPage::ReadDisc() {
    m_pDevice->ReadTitleSets();
    RefreshTitles();
}

void CVideoDVDSrcPage::OnAppNotify(UINT code, LPARAM) {
    if (code != NOTIFY_DEVICE_ARRIVAL && code != NOTIFY_DEVICE_REMOVAL)
        return;
    if (m_bDialogOpen) {
        // The dialog works on a title of the list: the disc is read again when it has closed.
        m_bRereadPending = true;
        return;
    }
    RefreshDrives();
    ReadDisc();
}

void CVideoDVDSrcPage::OnDriveChosen(int index) {
    m_pDevice->SetSelectedDrive(index);
    ReadDisc();
}

void CVideoDVDSrcPage::RefreshDrives() {
    const int remembered = m_pDrives->currentIndex();
    m_pDrives->clear();
    m_pDevice->ScanDrives();
    for (const auto& entry : m_pDevice->GetDriveEntries())
        m_pDrives->addItem(QString::fromStdString(entry.text));
    if (m_pDrives->count() > 0)
        m_pDrives->setCurrentIndex(remembered > 0 && remembered < m_pDrives->count() ? remembered : 0);
}

void CVideoDVDSrcPage::RefreshTitles() {
    // Check marks stay with the positions.
    const std::vector<int> checked = m_pList->Model().CheckedRows();
    m_pList->Model().Clear();
    const auto& titles = m_pDevice->GetTitles();
    for (std::size_t n = 0; n < titles.size(); ++n)
        m_pList->Model().AddImageItem(int(n), dvd::FormatTitleCaption(int(n + 1), *titles[n]), TitlePicture());
    for (int row : checked)
        if (row >= 0 && std::size_t(row) < titles.size())
            m_pList->Model().SetChecked(row, true);
    m_pList->SetSelectedRows({});
    m_pList->viewport()->update();
}

void CVideoDVDSrcPage::ShowTitleProperties() {
    const auto& selected = m_pList->SelectedRows();
    if (selected.empty())
        return;
    dvd::CTitleInfo* title = m_pDevice->GetTitle(*selected.begin());
    if (!title)
        return;
    int result = QDialog::Rejected;
    m_bDialogOpen = true;
    {
        CTitlePropertiesDlg dlg(this, title);
        result = runDialog(dlg);
    }
    m_bDialogOpen = false;
    if (m_bRereadPending) {
        m_bRereadPending = false;
        RefreshDrives();
        ReadDisc();
    } else if (result == QDialog::Accepted) {
        RefreshTitles();
    }
}

void CVideoDVDSrcPage::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    QAction* show = menu.addAction(AppText("Mostrar &propiedades..."), this, [this] { ShowTitleProperties(); });
    show->setEnabled(!m_pList->SelectedRows().empty());
    menu.setDefaultAction(show);
    menu.exec(globalPos);
}

std::vector<int> CVideoDVDSrcPage::CollectCheckedTitles() {
    std::vector<int> rows = m_pList->Model().CheckedRows();
    if (rows.empty() && !m_pList->SelectedRows().empty() && m_pList->askTakeSelected && m_pList->askTakeSelected())
        rows.assign(m_pList->SelectedRows().begin(), m_pList->SelectedRows().end());
    return rows;
}

void CVideoDVDSrcPage::ClearTitleChecks() {
    m_pList->UncheckAll();
}
