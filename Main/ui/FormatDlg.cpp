// Format settings dialog: every list shows the model's list; a choice goes to the model, which
// may fill the other lists again (profile, encoders), and the lists are shown again.
#include "FormatDlg.h"

#include "UiStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void ShowList(QComboBox* combo, const FormatList& list) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& t : list.texts)
        combo->addItem(QString::fromStdString(t));
    combo->setCurrentIndex(list.selected);
    combo->setEnabled(list.enabled);
}

QWidget* WithUnit(QWidget* field, const char* unit) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(new QLabel(QString::fromUtf8(unit)));
    return box;
}

} // namespace

CFormatDlg::CFormatDlg(CTargetHandler& handler, QWidget* parent) : QDialog(parent), m_settings(handler) {
    setWindowTitle(AppText("Ajustes de formato"));
    m_pProfiles = new QComboBox;
    m_pVideoCodecs = new QComboBox;
    m_pAudioCodecs = new QComboBox;
    m_pSizes = new QComboBox;
    m_pFrameRates = new QComboBox;
    m_pSampleRates = new QComboBox;
    m_pAudioBitrates = new QComboBox;
    m_pBitrate = new QSpinBox;

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Perfil base:"), m_pProfiles);
    auto* video = new QGroupBox(QStringLiteral("Ajustes de vídeo"));
    auto* videoForm = new QFormLayout(video);
    videoForm->addRow(QStringLiteral("Códec:"), m_pVideoCodecs);
    videoForm->addRow(QStringLiteral("Resolución:"), m_pSizes);
    videoForm->addRow(QStringLiteral("Ratio de frames:"), WithUnit(m_pFrameRates, "frames por segundo"));
    videoForm->addRow(QStringLiteral("Bitrate:"), WithUnit(m_pBitrate, "kbit por segundo"));
    auto* audio = new QGroupBox(QStringLiteral("Ajustes de audio"));
    auto* audioForm = new QFormLayout(audio);
    audioForm->addRow(QStringLiteral("Códec:"), m_pAudioCodecs);
    audioForm->addRow(QStringLiteral("Frecuencia de muestreo:"), WithUnit(m_pSampleRates, "muestras por segundo"));
    audioForm->addRow(QStringLiteral("Bitrate:"), WithUnit(m_pAudioBitrates, "kbit por segundo"));
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(video);
    layout->addWidget(audio);
    layout->addWidget(m_pButtons);

    auto on = [this](QComboBox* combo, auto select) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, select](int index) {
            if (m_showing)
                return;
            (m_settings.*select)(index);
            Show();
        });
    };
    on(m_pProfiles, &CFormatSettings::SelectProfile);
    on(m_pVideoCodecs, &CFormatSettings::SelectVideoCodec);
    on(m_pAudioCodecs, &CFormatSettings::SelectAudioCodec);
    on(m_pSizes, &CFormatSettings::SelectSize);
    on(m_pFrameRates, &CFormatSettings::SelectFrameRate);
    on(m_pSampleRates, &CFormatSettings::SelectSampleRate);
    on(m_pAudioBitrates, &CFormatSettings::SelectAudioBitrate);
    connect(m_pBitrate, &QSpinBox::valueChanged, this, [this](int kbits) {
        if (!m_showing)
            m_settings.SetBitrate(kbits);
    });
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Show();
}

void CFormatDlg::Show() {
    m_showing = true;
    ShowList(m_pProfiles, m_settings.profiles);
    ShowList(m_pVideoCodecs, m_settings.videoCodecs);
    ShowList(m_pAudioCodecs, m_settings.audioCodecs);
    ShowList(m_pSizes, m_settings.sizes);
    ShowList(m_pFrameRates, m_settings.frameRates);
    ShowList(m_pSampleRates, m_settings.sampleRates);
    ShowList(m_pAudioBitrates, m_settings.audioBitrates);
    m_pBitrate->setRange(m_settings.bitrateMin, m_settings.bitrateMax);
    m_pBitrate->setValue(m_settings.bitrate);
    m_pBitrate->setEnabled(m_settings.bitrateEnabled);
    m_showing = false;
}

void CFormatDlg::accept() {
    m_settings.Accept();
    QDialog::accept();
}

void CFormatDlg::reject() {
    m_settings.Cancel();
    QDialog::reject();
}
