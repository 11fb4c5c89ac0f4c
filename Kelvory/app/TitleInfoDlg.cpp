// The title information dialog.
#include "TitleInfoDlg.h"
#include "DialogButtons.h"

#include "KelvoryDoc.h"
#include "QtText.h"
#include "TrackInfoDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using kelvory::Q;
using kelvory::U;

CTitleInfoDlg::CTitleInfoDlg(CKelvoryDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    for (const auto& t : doc.m_tracks)
        m_tracks.push_back(std::make_unique<CTrackInfo>(t->m_strTitle, t->m_strArtist, t->m_strPlayTime));
    m_runTrackDialog = [](CTrackInfoDlg& d) { return d.exec() == QDialog::Accepted; };

    setWindowTitle(QStringLiteral("Editar información de título"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_title = new QLineEdit(Q(doc.m_fields.Get(u"disctitle").value_or(u"")), this);
    m_artist = new QLineEdit(Q(doc.m_fields.Get(u"discartist").value_or(u"")), this);
    form->addRow(QStringLiteral("Título del disco:"), m_title);
    form->addRow(QStringLiteral("Productor / artista del disco:"), m_artist);
    column->addLayout(form);

    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Título"), QStringLiteral("Artista"),
                             QStringLiteral("Tiempo de reproducción")});
    m_list->header()->resizeSection(0, 140);
    m_list->header()->resizeSection(1, 140);
    m_list->header()->resizeSection(2, 80);
    column->addWidget(m_list);

    auto* row = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Añadir pista"), this);
    m_delete = new QPushButton(QStringLiteral("Eliminar pista"), this);
    m_edit = new QPushButton(QStringLiteral("Editar pista"), this);
    row->addWidget(m_add);
    row->addWidget(m_delete);
    row->addWidget(m_edit);
    column->addLayout(row);
    connect(m_add, &QPushButton::clicked, this, &CTitleInfoDlg::OnAddTrack);
    connect(m_delete, &QPushButton::clicked, this, &CTitleInfoDlg::OnDeleteTrack);
    connect(m_edit, &QPushButton::clicked, this, &CTitleInfoDlg::OnEditTrack);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditTrack(); });

    auto* buttons = kelvory::OkCancelButtons(this);
    column->addWidget(buttons);
    RebuildList();
}

int CTitleInfoDlg::MarkedRow() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void CTitleInfoDlg::RebuildList() {
    m_list->clear();
    for (const auto& t : m_tracks)
        m_list->addTopLevelItem(new QTreeWidgetItem({Q(t->m_strTitle), Q(t->m_strArtist), Q(t->m_strPlayTime)}));
    m_list->setCurrentItem(nullptr);
    UpdateButtons();
}

void CTitleInfoDlg::UpdateButtons() {
    const bool marked = MarkedRow() >= 0;
    m_delete->setEnabled(marked);
    m_edit->setEnabled(marked);
}

void CTitleInfoDlg::OnAddTrack() {
    CTrackInfoDlg dialog(this);
    if (!m_runTrackDialog(dialog))
        return;
    auto track = std::make_unique<CTrackInfo>(dialog.m_strTitle, dialog.m_strArtist, dialog.m_strPlayTime);
    const int row = MarkedRow();
    if (row >= 0 && row < static_cast<int>(m_tracks.size()))
        m_tracks.insert(m_tracks.begin() + row, std::move(track));
    else
        m_tracks.push_back(std::move(track));
    RebuildList();
}

void CTitleInfoDlg::OnDeleteTrack() {
    const int row = MarkedRow();
    if (row < 0 || row >= static_cast<int>(m_tracks.size()))
        return;
    m_tracks.erase(m_tracks.begin() + row);
    RebuildList();
}

void CTitleInfoDlg::OnEditTrack() {
    const int row = MarkedRow();
    if (row < 0 || row >= static_cast<int>(m_tracks.size()))
        return;
    CTrackInfo& t = *m_tracks[static_cast<std::size_t>(row)];
    CTrackInfoDlg dialog(this);
    dialog.m_strTitle = t.m_strTitle;
    dialog.m_strArtist = t.m_strArtist;
    dialog.m_strPlayTime = t.m_strPlayTime;
    if (!m_runTrackDialog(dialog))
        return;
    t.m_strTitle = dialog.m_strTitle;
    t.m_strArtist = dialog.m_strArtist;
    t.m_strPlayTime = dialog.m_strPlayTime;
    RebuildList();
}

void CTitleInfoDlg::accept() {
    m_doc.m_fields.Set(u"disctitle", U(m_title->text()));
    m_doc.m_fields.Set(u"discartist", U(m_artist->text()));
    m_doc.m_tracks = std::move(m_tracks);
    QDialog::accept();
}
