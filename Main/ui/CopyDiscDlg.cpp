// The disc copy dialog.
#include "CopyDiscDlg.h"

#include "SelectBurnerDlg.h"
#include "UiStrings.h"

#include "devices/VideoDVDSrcDev.h"
#include "devices/VideoDVDTgtDev.h"
#include "engine/DeviceIds.h"
#include "engine/QuenlixDoc.h"

#include "EngineText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CCopyDiscDlg::CCopyDiscDlg(CVideoDVDSrcDev* source, CVideoDVDTgtDev* target, QWidget* parent,
                           std::unique_ptr<disccopy::IDriveControl> drives)
    : QDialog(parent), m_pSourceDev(source), m_pTargetDev(target),
      m_pDrives(drives ? std::move(drives) : disccopy::CreateSystemDriveControl()) {
    setWindowTitle(AppText("Copiar disco"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(AppText("Unidad de origen:")), 0, 0);
    m_pSource = new QComboBox;
    grid->addWidget(m_pSource, 0, 1);
    grid->addWidget(new QLabel(AppText("Unidad de destino:")), 1, 0);
    m_pTarget = new QComboBox;
    grid->addWidget(m_pTarget, 1, 1);
    grid->setColumnStretch(1, 1);
    m_pBar = new QProgressBar;
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pStart = new QPushButton(AppText("Inicio"));
    m_pStart->setDefault(true);
    m_pCancel = new QPushButton(AppText("Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pStart);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pBar);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    if (m_pSourceDev) {
        if (m_pSourceDev->GetDriveEntries().empty())
            m_pSourceDev->ScanDrives();
        for (const DvdDriveEntry& entry : m_pSourceDev->GetDriveEntries())
            m_pSource->addItem(QString::fromStdString(entry.text), QString::fromStdString(entry.discId));
        m_pSource->setCurrentIndex(0);
    }
    if (m_pTargetDev)
        FillBurnerCombo(m_pTarget, discengines::ReadBurnerItems(m_pTargetDev->GetEngine()));

    askBlankDisc = [this](const std::string& text) {
        return QMessageBox::information(this, windowTitle(), QString::fromStdString(text),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    showError = [this](const std::string& text) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(text));
    };
    connect(m_pStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CCopyDiscDlg::~CCopyDiscDlg() { m_timer.stop(); }

void CCopyDiscDlg::OnStart() {
    if (m_run || !m_pTargetDev)
        return;
    const std::string discId = m_pSource->currentData().toString().toStdString();
    disccopy::CDiscCopyRun::Hooks hooks;
    hooks.askBlankDisc = [this](const std::string& text) { return askBlankDisc && askBlankDisc(text); };
    hooks.showError = [this](const std::string& text) {
        if (showError)
            showError(text);
    };
    m_run.emplace(m_pTargetDev->GetEngine(), *m_pDrives, std::move(hooks));
    if (!m_run->Start(discId, m_pTargetDev->GetBurnFolder(), ChosenBurnerDrive(m_pTarget))) {
        m_run.reset();
        return;
    }
    m_pStart->setEnabled(false);
    m_pSource->setEnabled(false);
    m_pTarget->setEnabled(false);
    m_pCancel->setText(AppText("Cancelar"));
    m_timer.start();
}

void CCopyDiscDlg::OnTimer() {
    if (!m_run)
        return;
    // The step may ask for a blank disc in a message box: no timer step runs inside it.
    m_timer.stop();
    const auto state = m_run->Step();
    m_pBar->setValue(std::clamp(m_run->Bar(), 0, 100));
    if (state == disccopy::CDiscCopyRun::State::Ended) {
        Finish();
        return;
    }
    m_timer.start();
}

void CCopyDiscDlg::OnCancel() {
    if (!m_run || m_run->GetState() == disccopy::CDiscCopyRun::State::Ready) {
        m_timer.stop();
        done(QDialog::Rejected);
        return;
    }
    if (m_run->GetState() == disccopy::CDiscCopyRun::State::Ended) {
        Finish();
        return;
    }
    m_run->Cancel();
    m_pCancel->setText(QString::fromStdString(discengines::text::Cancelling()));
    m_pCancel->setEnabled(false);
}

void CCopyDiscDlg::Finish() {
    m_timer.stop();
    done(m_run && m_run->Succeeded() ? QDialog::Accepted : QDialog::Rejected);
}

void OnCopyVideoDvd(QWidget* parent, CQuenlixDoc& doc) {
    CCopyDiscDlg dlg(dynamic_cast<CVideoDVDSrcDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_SOURCE)),
                     dynamic_cast<CVideoDVDTgtDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_TARGET)), parent);
    dlg.exec();
}
