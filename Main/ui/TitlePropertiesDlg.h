// "Propiedades del título de DVD": the audio and subtitle stream of one title, a preview of the
// title with that choice, and the start and stop marks on the trackbar. Changes go straight into
// the title; the preview graph is rebuilt on every stream change and released before the dialog
// closes. A preview that cannot be built closes the dialog as if "Aceptar" had been pressed.
// Sound goes to the default audio output; without one the preview is silent.
#pragma once

#include "DvdTrackbarModel.h"

#include "dvd/TitleInfo.h"

#include "core/ComPtr.h"
#include "mediagraph/GraphInterfaces.h"

#include <QDialog>
#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class CDvdPreviewRenderer;
class CDvdSoundBuffer;
class QAudioSink;

class CTitlePropertiesDlg : public QDialog {
public:
    CTitlePropertiesDlg(QWidget* parent, dvd::CTitleInfo* title);
    ~CTitlePropertiesDlg() override;

    // Builds the first preview; false when it could not be built (the dialog then ends with
    // Accepted at once when shown).
    bool Initialize();
    int exec() override;

    QComboBox* AudioCombo() const { return m_pAudio; }
    QComboBox* SubtitleCombo() const { return m_pSubtitles; }
    QSlider* Trackbar() const { return m_pTrackbar; }
    CDvdTrackbarModel::Selection TrackbarSelection() const { return m_selection; }
    QPushButton* PlayButton() const { return m_pPlay; }
    // The last picture the preview showed (the tests look at it).
    QImage LastFrame() const;
    bool WaitForFrame(int timeoutMs);

    void TogglePlay();
    void MarkStart();
    void MarkStop();
    void SeekToTrackbar();

protected:
    void timerEvent(QTimerEvent*) override;
    void done(int result) override;

private:
    bool BuildPreview();
    void ReleasePreview();
    void RunUntilFirstFrame();
    bool IsRunning() const;
    void RunFromPosition();
    void ConnectSound(IGraphBuilder* graph, IPin* audioOut);
    void UpdateTrackbar();
    std::int64_t Duration() const;
    void OnFrame(const QImage& frame, REFERENCE_TIME time);

    dvd::CTitleInfo* m_pTitle;
    QComboBox* m_pAudio;
    QComboBox* m_pSubtitles;
    QSlider* m_pTrackbar;
    QLabel* m_pVideo;
    QLabel* m_pSelectionText;
    QPushButton* m_pPlay;
    ComPtr<IGraphBuilder> m_pGraph;
    CDvdPreviewRenderer* m_pRenderer = nullptr; // held by the graph
    std::shared_ptr<CDvdSoundBuffer> m_pSoundBuffer;
    std::unique_ptr<QAudioSink> m_pSink;
    CDvdTrackbarModel::Selection m_selection;
    int m_nTimer = 0;
    bool m_bFailed = false;
    std::atomic<std::int64_t> m_runStart{0}; // title time the current run started at
    std::atomic<std::int64_t> m_position{0}; // title time of the picture shown
    mutable std::mutex m_frameLock;
    QImage m_frame;
    std::atomic<int> m_frames{0};
};
