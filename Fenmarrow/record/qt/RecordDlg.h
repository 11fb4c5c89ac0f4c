// CFormatDlg ("Formato de grabación", dialog 213) and CRecordDlg ("Grabar", dialog 207), and the
// record request that shows them and keeps the recording as the undoable change "Grabar".
#pragma once

#include "AudioMixer.h"
#include "RecordSession.h"

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace fenmarrow {

class CFormatDlg : public QDialog {
public:
    CFormatDlg(RecordFormat format, QWidget* parent);
    const RecordFormat& Format() const { return format_; }
    const std::string& Refusal() const { return refusal_; }
    QLineEdit* TargetEdit() const { return target_; }
    QLineEdit* RateEdit() const { return rate_; }
    QComboBox* ResolutionList() const { return resolution_; }
    QRadioButton* StereoButton() const { return stereo_; }
    bool quiet = false; // no message boxes (tests)
    void accept() override;

private:
    RecordFormat format_;
    std::string refusal_;
    QLineEdit* target_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QRadioButton* mono_ = nullptr;
    QRadioButton* stereo_ = nullptr;
};

class CRecordDlg : public QDialog {
public:
    CRecordDlg(IAudioDevice* writer, const RecordFormat& format, QWidget* parent,
               std::function<HRESULT(IAudioRecorder**)> createRecorder = CreateRecorderByClass);
    CRecordSession& Session() { return session_; }
    QPushButton* KeepButton() const { return keep_; }
    QLabel* Position() const { return position_; }
    void OnTimer();
    void OnRecord();
    void OnPause();
    void accept() override; // "Conservar"
    void reject() override; // "Descartar": the recording is not kept, the target stays as it was

private:
    void OnLineChanged();
    bool Finish(bool keep);

    CRecordSession session_;
    CAudioMixer mixer_;
    QTimer timer_;
    QComboBox* lines_ = nullptr;
    QSlider* level_ = nullptr;
    QProgressBar* meters_[2] = {};
    QLabel* position_ = nullptr;
    QPushButton* keep_ = nullptr;
};

// The record request on `track`: the format dialog, the writer, the recording dialog and, on
// "Conservar", the recording inserted at `cursor`.
void RunRecordRequest(ITimeline* timeline, ITimelineTrack* track, LONGLONG cursor, QWidget* parent);

} // namespace fenmarrow
