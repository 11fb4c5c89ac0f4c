// The update dialog over the update download.
#include "UpdateDlg.h"

#include "HyperLink.h"
#include "UiStrings.h"

#include "registry/ProfileSettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

CUpdateDlg::CUpdateDlg(const update::UpdateOffer& offer, update::UpdateDownload::Options options, QWidget* parent)
    : QDialog(parent), m_offer(offer), m_options(std::move(options)) {
    setWindowTitle(QString::fromUtf8("Notificación de actualización"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8("Hay una versión nueva disponible. Para descargar e instalar la versión "
                                               "nueva, haga clic en el botón de descarga que hay a continuación."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_pLink = new CHyperLink(this);
    m_pLink->SetTarget(m_offer.setupUrl);
    m_pLink->setText(QString::fromUtf8("Descargar a través de explorador"));
    layout->addWidget(m_pLink);
    layout->addWidget(new QLabel(QString::fromUtf8("Progreso de descarga:"), this));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    layout->addWidget(m_pProgress);
    m_pStatus = new QLabel(this);
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pStatus);
    m_pCheck = new QCheckBox(AppText("Comprobar actualizaciones al iniciar §APPNAME§"), this);
    m_pCheck->setChecked(true);
    layout->addWidget(m_pCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pDownload = new QPushButton(QString::fromUtf8("Descargar ahora"), this);
    m_pDownload->setDefault(true);
    m_pCancel = new QPushButton(QString::fromUtf8("Cancelar"), this);
    buttons->addWidget(m_pDownload);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);

    connect(m_pDownload, &QPushButton::clicked, this, [this] { StartDownload(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

QString CUpdateDlg::DownloadedText(const std::string& path) {
    return QString::fromUtf8("Se ha descargado una actualización verificada en:\n") + QString::fromStdString(path);
}

void CUpdateDlg::StartDownload() {
    if (m_phase != Phase::Offering)
        return;
    m_pDownload->setEnabled(false);
    if (!m_download.Start(m_offer.setupUrl, m_offer.build, m_options)) {
        m_phase = Phase::Failed;
        m_pStatus->setText(QString::fromUtf8("La dirección de la actualización no es una dirección web."));
        m_pCancel->setText(QString::fromUtf8("Cerrar"));
        return;
    }
    m_phase = Phase::Downloading;
    m_pStatus->setText(QString::fromUtf8("Descargando..."));
    m_timer.start();
}

void CUpdateDlg::Tick() {
    if (m_phase != Phase::Downloading && m_phase != Phase::Cancelling)
        return;
    m_pProgress->setValue(m_download.Percent());
    switch (m_download.GetState()) {
    case update::UpdateDownload::State::Idle:
    case update::UpdateDownload::State::Downloading:
        return;
    case update::UpdateDownload::State::Finished:
        m_timer.stop();
        if (m_phase == Phase::Cancelling) {
            // Finished before the cancel was seen: the user did not want it, so nothing stays.
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(m_download.SetupPath()).parent_path(), ec);
            done(QDialog::Rejected);
            return;
        }
        m_phase = Phase::Finished;
        m_setupPath = m_download.SetupPath();
        m_pStatus->setText(DownloadedText(m_setupPath));
        m_pCancel->setText(QString::fromUtf8("Cerrar"));
        return;
    case update::UpdateDownload::State::Cancelled:
        m_timer.stop();
        done(QDialog::Rejected);
        return;
    case update::UpdateDownload::State::Failed:
        m_timer.stop();
        if (m_phase == Phase::Cancelling) {
            done(QDialog::Rejected);
            return;
        }
        m_phase = Phase::Failed;
        m_pStatus->setText(QString::fromUtf8("No se ha podido descargar la actualización: ") +
                           QString::fromStdString(m_download.Error()));
        m_pCancel->setText(QString::fromUtf8("Cerrar"));
        return;
    }
}

void CUpdateDlg::StoreCheckBox() {
    registry::ProfileSettings("Castrona", "Sarvodan").WriteProfileInt("General", "UpdateCheck", m_pCheck->isChecked() ? 1 : 0);
}

void CUpdateDlg::reject() {
    StoreCheckBox();
    switch (m_phase) {
    case Phase::Downloading:
        // Only asks the download to stop; the timer ends the dialog once it has.
        m_phase = Phase::Cancelling;
        m_pStatus->setText(QString::fromUtf8("Cancelando..."));
        m_download.Cancel();
        return;
    case Phase::Cancelling:
        return;
    case Phase::Finished:
        done(QDialog::Accepted);
        return;
    case Phase::Offering:
    case Phase::Failed:
        QDialog::reject();
        return;
    }
}
