// "Ajustes de formato": the current encoding settings of one format handler (base profile,
// video and audio encoder, size, frame rate, video bit rate, sample rate, audio bit rate). The
// lists and their state come from the handler's settings model; OK writes the chosen entries,
// Cancel puts back what the handler had when the dialog opened.
#pragma once

#include "formats/FormatSettings.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QSpinBox;

class CFormatDlg : public QDialog {
public:
    CFormatDlg(CTargetHandler& handler, QWidget* parent = nullptr);

    QComboBox* Profiles() const { return m_pProfiles; }
    QComboBox* VideoCodecs() const { return m_pVideoCodecs; }
    QComboBox* AudioCodecs() const { return m_pAudioCodecs; }
    QComboBox* Sizes() const { return m_pSizes; }
    QComboBox* FrameRates() const { return m_pFrameRates; }
    QComboBox* SampleRates() const { return m_pSampleRates; }
    QComboBox* AudioBitrates() const { return m_pAudioBitrates; }
    QSpinBox* Bitrate() const { return m_pBitrate; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

    void accept() override;
    void reject() override;

private:
    void Show();

    CFormatSettings m_settings;
    bool m_showing = false;
    QComboBox* m_pProfiles;
    QComboBox* m_pVideoCodecs;
    QComboBox* m_pAudioCodecs;
    QComboBox* m_pSizes;
    QComboBox* m_pFrameRates;
    QComboBox* m_pSampleRates;
    QComboBox* m_pAudioBitrates;
    QSpinBox* m_pBitrate;
    QDialogButtonBox* m_pButtons;
};
