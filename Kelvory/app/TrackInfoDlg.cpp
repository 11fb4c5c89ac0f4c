// The track properties dialog.
#include "TrackInfoDlg.h"
#include "DialogButtons.h"

#include "QtText.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using kelvory::Q;
using kelvory::U;

CTrackInfoDlg::CTrackInfoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Propiedades de pista"));
    auto* form = new QFormLayout(this);
    m_title = new QLineEdit(this);
    m_artist = new QLineEdit(this);
    m_time = new QLineEdit(this);
    form->addRow(QStringLiteral("Título:"), m_title);
    form->addRow(QStringLiteral("Artista:"), m_artist);
    form->addRow(QStringLiteral("Tiempo de reproducción:"), m_time);
    auto* buttons = kelvory::OkCancelButtons(this);
    form->addRow(buttons);
}

int CTrackInfoDlg::exec() {
    m_title->setText(Q(m_strTitle));
    m_artist->setText(Q(m_strArtist));
    m_time->setText(Q(m_strPlayTime));
    return QDialog::exec();
}

void CTrackInfoDlg::accept() {
    m_strTitle = U(m_title->text());
    m_strArtist = U(m_artist->text());
    m_strPlayTime = U(m_time->text());
    QDialog::accept();
}
