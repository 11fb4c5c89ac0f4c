// Title properties dialog: stream combos, preview, trackbar and marks.
#include "TitlePropertiesDlg.h"

#include "DvdPreviewRenderer.h"
#include "DvdPreviewSound.h"
#include "UiStrings.h"

#include "devices/DvdTitleGraph.h"
#include "dvd/DvdStrings.h"
#include "dvd/TitleCaption.h"

#include "com/Com.h"
#include "core/ComObject.h"
#include "mediagraph/Uuids.h"

#include <QAudioSink>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kTimerPeriodMs = 100;

QString Qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString SelectionText(CDvdTrackbarModel::Selection s) {
    if (s.start == 0 && s.end == 0)
        return {};
    return QStringLiteral("%1 - %2").arg(s.start).arg(s.end);
}

} // namespace

CTitlePropertiesDlg::CTitlePropertiesDlg(QWidget* parent, dvd::CTitleInfo* title) : QDialog(parent), m_pTitle(title) {
    setWindowTitle(AppText("Propiedades del título de DVD"));
    resize(420, 428);
    auto* audioLabel = new QLabel(AppText("Flujo de audio:"), this);
    audioLabel->setGeometry(12, 12, 110, 22);
    m_pAudio = new QComboBox(this);
    m_pAudio->setGeometry(124, 10, 284, 24);
    auto* subLabel = new QLabel(AppText("Subtítulos:"), this);
    subLabel->setGeometry(12, 42, 110, 22);
    m_pSubtitles = new QComboBox(this);
    m_pSubtitles->setGeometry(124, 40, 284, 24);
    auto* previewLabel = new QLabel(AppText("Vista previa de vídeo"), this);
    previewLabel->setGeometry(12, 74, 200, 18);
    m_pVideo = new QLabel(this);
    m_pVideo->setGeometry(12, 94, 396, 222);
    m_pVideo->setAlignment(Qt::AlignCenter);
    m_pVideo->setStyleSheet(QStringLiteral("background: black"));
    m_pTrackbar = new QSlider(Qt::Horizontal, this);
    m_pTrackbar->setRange(0, CDvdTrackbarModel::kRange);
    m_pTrackbar->setGeometry(12, 322, 396, 24);
    m_pSelectionText = new QLabel(this);
    m_pSelectionText->setGeometry(12, 346, 396, 16);
    m_pPlay = new QPushButton(AppText(dvd::kStrPlay.text), this);
    m_pPlay->setGeometry(12, 366, 90, 28);
    auto* start = new QPushButton(AppText("Definir frame de inicio"), this);
    start->setGeometry(106, 366, 150, 28);
    auto* stop = new QPushButton(AppText("Definir frame de parada"), this);
    stop->setGeometry(260, 366, 148, 28);
    auto* ok = new QPushButton(AppText("Aceptar"), this);
    ok->setGeometry(318, 396, 90, 22);
    ok->setDefault(true);

    const dvd::CTitleSetInfo* set = m_pTitle->titleSet;
    for (const auto& label : dvd::AudioChoices(set))
        m_pAudio->addItem(Qs(label));
    m_pAudio->setCurrentIndex(m_pTitle->audioIndex);
    for (const auto& label : dvd::SubtitleChoices(set))
        m_pSubtitles->addItem(Qs(label));
    m_pSubtitles->setCurrentIndex(dvd::SubtitleChoiceOfIndex(m_pTitle->subtitleIndex));

    QObject::connect(m_pAudio, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i != m_pTitle->audioIndex) {
            m_pTitle->audioIndex = i;
            if (!BuildPreview())
                done(QDialog::Accepted);
        }
    });
    QObject::connect(m_pSubtitles, &QComboBox::currentIndexChanged, this, [this](int i) {
        const int index = dvd::SubtitleIndexOfChoice(i);
        if (i >= 0 && index != m_pTitle->subtitleIndex) {
            m_pTitle->subtitleIndex = index;
            if (!BuildPreview())
                done(QDialog::Accepted);
        }
    });
    QObject::connect(m_pPlay, &QPushButton::clicked, this, [this] { TogglePlay(); });
    QObject::connect(start, &QPushButton::clicked, this, [this] { MarkStart(); });
    QObject::connect(stop, &QPushButton::clicked, this, [this] { MarkStop(); });
    QObject::connect(m_pTrackbar, &QSlider::sliderReleased, this, [this] { SeekToTrackbar(); });
    QObject::connect(m_pTrackbar, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { SeekToTrackbar(); });
    });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

CTitlePropertiesDlg::~CTitlePropertiesDlg() {
    ReleasePreview();
}

bool CTitlePropertiesDlg::Initialize() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_bFailed = !BuildPreview();
    QGuiApplication::restoreOverrideCursor();
    if (m_bFailed)
        return false;
    m_selection = CDvdTrackbarModel::InitialSelection(m_pTitle->startPosition, m_pTitle->stopPosition, Duration());
    m_pSelectionText->setText(SelectionText(m_selection));
    return true;
}

int CTitlePropertiesDlg::exec() {
    if (!m_pGraph && !m_bFailed && !Initialize())
        return QDialog::Accepted;
    if (m_bFailed)
        return QDialog::Accepted;
    return QDialog::exec();
}

void CTitlePropertiesDlg::done(int result) {
    // The preview stops before the window goes.
    ReleasePreview();
    QDialog::done(result);
}

void CTitlePropertiesDlg::ReleasePreview() {
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (!m_pGraph)
        return;
    if (auto control = m_pGraph.As<IMediaControl>())
        control->Stop();
    if (m_pRenderer)
        m_pRenderer->Detach();
    m_pRenderer = nullptr;
    m_pGraph = nullptr;
    if (m_pSink)
        m_pSink->stop();
    m_pSink.reset();
    m_pSoundBuffer.reset();
}

bool CTitlePropertiesDlg::BuildPreview() {
    ReleasePreview();
    ComPtr<IGraphBuilder> graph;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                graph.GetVoidAddress())))
        return false;
    ComPtr<IPin> videoOut, audioOut;
    if (FAILED(BuildTitleGraph(graph, *m_pTitle, videoOut, audioOut, nullptr))) {
        // Whatever was added is released with the graph; nothing of it ran.
        return false;
    }
    ComPtr<CDvdPreviewRenderer> renderer =
        core::MakeCom<CDvdPreviewRenderer>([this](const QImage& frame, REFERENCE_TIME time) { OnFrame(frame, time); });
    ComPtr<IBaseFilter> rendererFilter(static_cast<IBaseFilter*>(renderer.Get()));
    ComPtr<IPin> rendererIn;
    if (FAILED(graph->AddFilter(rendererFilter, u"DVD Preview Renderer")) ||
        FAILED(rendererFilter->FindPin(u"In", &rendererIn)) || FAILED(graph->Connect(videoOut, rendererIn))) {
        renderer->Detach();
        return false;
    }
    ConnectSound(graph, audioOut);
    m_pGraph = graph;
    m_pRenderer = renderer.Get();
    m_nTimer = startTimer(kTimerPeriodMs);
    m_position = 0;
    RunUntilFirstFrame();
    m_pPlay->setText(AppText(dvd::kStrPlay.text));
    return true;
}

// Sound to the default audio output through Qt Multimedia; without an audio output (or when the
// stream cannot be turned into 16-bit PCM) it ends in a null renderer, so the graph runs alike.
void CTitlePropertiesDlg::ConnectSound(IGraphBuilder* graph, IPin* audioOut) {
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        auto buffer = std::make_shared<CDvdSoundBuffer>(std::size_t(48000) * 4); // about a second
        ComPtr<CDvdPreviewSound> sound = core::MakeCom<CDvdPreviewSound>(buffer);
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(sound.Get()));
        ComPtr<IPin> soundIn;
        if (SUCCEEDED(graph->AddFilter(filter, u"Sound")) && SUCCEEDED(filter->FindPin(u"In", &soundIn)) &&
            SUCCEEDED(graph->Connect(audioOut, soundIn))) {
            buffer->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            m_pSoundBuffer = buffer;
            m_pSink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), sound->Format());
            m_pSink->start(buffer.get());
            return;
        }
        graph->RemoveFilter(filter);
    }
    ComPtr<IBaseFilter> null;
    if (SUCCEEDED(CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   null.GetVoidAddress())) &&
        SUCCEEDED(graph->AddFilter(null, u"Sound"))) {
        ComPtr<IPin> nullIn;
        if (SUCCEEDED(null->FindPin(u"In", &nullIn)))
            graph->Connect(audioOut, nullIn);
    }
}

// The graph, stopped, set to start at the position and run.
void CTitlePropertiesDlg::RunFromPosition() {
    m_runStart = m_position.load();
    if (auto seeking = m_pGraph.As<IMediaSeeking>(); seeking && m_position > 0) {
        LONGLONG current = m_position, stop = 0;
        seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning);
    }
    if (auto control = m_pGraph.As<IMediaControl>())
        control->Run();
}

// Runs the graph from the current position until a picture came, then stops it: the picture
// stays in the window.
void CTitlePropertiesDlg::RunUntilFirstFrame() {
    auto control = m_pGraph.As<IMediaControl>();
    if (!control)
        return;
    const int before = m_frames.load();
    RunFromPosition();
    QElapsedTimer clock;
    clock.start();
    while (m_frames.load() == before && clock.elapsed() < 3000) {
        OAFilterState state = State_Running;
        if (SUCCEEDED(control->GetState(0, &state)) && state == State_Stopped)
            break;
        QThread::msleep(5);
    }
    control->Stop();
    QCoreApplication::processEvents();
}

std::int64_t CTitlePropertiesDlg::Duration() const {
    LONGLONG d = 0;
    if (m_pGraph)
        if (auto seeking = m_pGraph.As<IMediaSeeking>())
            seeking->GetDuration(&d);
    if (d <= 0)
        d = m_pTitle->durationMs * 10'000;
    return CDvdTrackbarModel::EffectiveDuration(d);
}

void CTitlePropertiesDlg::OnFrame(const QImage& frame, REFERENCE_TIME time) {
    // Streaming thread: keep the picture, let the window thread show it.
    {
        std::lock_guard guard(m_frameLock);
        m_frame = frame;
    }
    m_position = m_runStart.load() + time;
    ++m_frames;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QImage shown = LastFrame();
            if (!shown.isNull())
                m_pVideo->setPixmap(QPixmap::fromImage(
                    shown.scaled(m_pVideo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        },
        Qt::QueuedConnection);
}

QImage CTitlePropertiesDlg::LastFrame() const {
    std::lock_guard guard(m_frameLock);
    return m_frame;
}

bool CTitlePropertiesDlg::WaitForFrame(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (m_frames.load() == 0 && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    return m_frames.load() > 0;
}

bool CTitlePropertiesDlg::IsRunning() const {
    auto control = m_pGraph ? m_pGraph.As<IMediaControl>() : nullptr;
    OAFilterState state = State_Stopped;
    // Waits as long as a state change takes.
    return control && SUCCEEDED(control->GetState(LONG(0xFFFFFFFF), &state)) && state == State_Running;
}

void CTitlePropertiesDlg::TogglePlay() {
    auto control = m_pGraph.As<IMediaControl>();
    if (!control)
        return;
    if (IsRunning()) {
        m_pPlay->setText(AppText(dvd::kStrPlay.text));
        control->Stop();
    } else {
        m_pPlay->setText(AppText(dvd::kStrStop.text));
        RunFromPosition();
    }
}

void CTitlePropertiesDlg::UpdateTrackbar() {
    if (!IsRunning())
        return;
    m_pTrackbar->blockSignals(true);
    m_pTrackbar->setValue(CDvdTrackbarModel::TickOf(m_position, Duration()));
    m_pTrackbar->blockSignals(false);
}

void CTitlePropertiesDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_nTimer)
        UpdateTrackbar();
    QDialog::timerEvent(e);
}

void CTitlePropertiesDlg::SeekToTrackbar() {
    auto control = m_pGraph.As<IMediaControl>();
    if (!control)
        return;
    const bool running = IsRunning();
    if (running)
        control->Stop();
    m_position = CDvdTrackbarModel::PositionOf(m_pTrackbar->value(), Duration());
    if (running) {
        RunFromPosition();
    } else {
        RunUntilFirstFrame();
    }
}

void CTitlePropertiesDlg::MarkStart() {
    m_pTitle->startPosition = m_position;
    m_selection = CDvdTrackbarModel::MarkStart(m_selection, CDvdTrackbarModel::TickOf(m_position, Duration()));
    m_pSelectionText->setText(SelectionText(m_selection));
    m_pTrackbar->update();
}

void CTitlePropertiesDlg::MarkStop() {
    m_pTitle->stopPosition = m_position;
    m_selection = CDvdTrackbarModel::MarkStop(m_selection, CDvdTrackbarModel::TickOf(m_position, Duration()));
    m_pSelectionText->setText(SelectionText(m_selection));
    m_pTrackbar->update();
}
