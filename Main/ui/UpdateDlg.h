// "Notificación de actualización": offers a newer build, downloads its setup with a progress
// bar and, once the setup's signature verified, says where the setup is. Nothing is started:
// no installer applies here, so the user is told that a verified update was downloaded and
// where. Cancel during the download only asks the download to stop; the dialog ends once it
// has. Cancel and the close box store the check box in General/"UpdateCheck".
#pragma once

#include "update/UpdateDescription.h"
#include "update/UpdateDownload.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <string>

class CHyperLink;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class CUpdateDlg : public QDialog {
public:
    enum class Phase { Offering, Downloading, Cancelling, Finished, Failed };

    CUpdateDlg(const update::UpdateOffer& offer, update::UpdateDownload::Options options, QWidget* parent = nullptr);

    Phase GetPhase() const { return m_phase; }
    // After Finished: the verified setup.
    const std::string& SetupPath() const { return m_setupPath; }

    QPushButton* DownloadButton() const { return m_pDownload; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QCheckBox* CheckBox() const { return m_pCheck; }
    QProgressBar* Progress() const { return m_pProgress; }
    QLabel* Status() const { return m_pStatus; }
    CHyperLink* Link() const { return m_pLink; }

    // What the dialog says once a verified setup was downloaded to `path`.
    static QString DownloadedText(const std::string& path);

    // The timer's step (every 100 ms while downloading): progress and the download's end.
    void Tick();
    void reject() override;

private:
    void StartDownload();
    void StoreCheckBox();

    update::UpdateOffer m_offer;
    update::UpdateDownload::Options m_options;
    update::UpdateDownload m_download;
    Phase m_phase = Phase::Offering;
    std::string m_setupPath;
    QTimer m_timer;
    QPushButton* m_pDownload;
    QPushButton* m_pCancel;
    QCheckBox* m_pCheck;
    QProgressBar* m_pProgress;
    QLabel* m_pStatus;
    CHyperLink* m_pLink;
};
