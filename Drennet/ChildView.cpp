// The player's client window: clip page, playback through the media graph, video layout and the
// 50 ms poll.
#include "ChildView.h"

#include "Artwork.h"
#include "Messages.h"
#include "Strings.h"
#include "AudioRenderer.h"
#include "VideoWindow.h"

#include "com/Com.h"
#include "mediagraph/Errors.h"
#include "mediagraph/Uuids.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>

using namespace drennet;

namespace {
std::u16string Utf16(const std::string& s) {
    const QString q = QString::fromStdString(s);
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), std::size_t(q.size()));
}
std::int64_t TickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// The sound is queued a second ahead, so a frame-threaded video decoder gets its pictures ahead.
constexpr REFERENCE_TIME kSoundAhead = 10'000'000;
void QueueSoundAhead(IGraphBuilder* graph) {
    ComPtr<IEnumFilters> list;
    if (FAILED(graph->EnumFilters(list.GetAddressOf())) || !list)
        return;
    IBaseFilter* f = nullptr;
    while (list->Next(1, &f, nullptr) == S_OK) {
        ComPtr<IBaseFilter> filter = ComPtr<IBaseFilter>::Attach(f);
        if (auto queue = filter.As<stock::IAudioRendererQueue>())
            queue->SetQueueAhead(kSoundAhead);
    }
}
// A window's style bits as the video window is given them: child, clip siblings, clip children.
constexpr long kVideoWindowStyle = 0x40000000L | 0x04000000L | 0x02000000L;
} // namespace

CChildView::CChildView(QWidget* parent)
    : QWidget(parent), m_titleFont(QStringLiteral("Arial"), 20, 700), m_buttonFont(QStringLiteral("Arial"), 20),
      m_titleColour(0xFF, 0xFF, 0xD4), m_buttonColour(0xFF, 0xFF, 0xFF), m_hoverColour(0xFF, 0xFF, 0xD4),
      m_pTransport(nullptr), m_pVideo(nullptr), m_cursorPos([] { return QCursor::pos(); }),
      m_tickCount(&TickCount) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    m_pVideo = new stock::CVideoWindow(this);
    m_pTransport = new CTransportWnd(this);
    m_pTransport->SetCallback(this);
    m_background.LoadFromResource(PlayerResources(), IDB_BACKGROUND);
    m_panel.MakeSolid(0x00000000);
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer.start();
    m_cueTimer.setInterval(kCuePollMs);
    connect(&m_cueTimer, &QTimer::timeout, this, [this] { OnCueTimer(); });
}

CChildView::~CChildView() {
    m_timer.stop();
    if (m_pGraph) {
        if (auto control = m_pGraph.As<IMediaControl>())
            control->Stop();
        if (auto video = m_pGraph.As<IVideoWindow>())
            video->put_Owner(0);
        m_pGraph = nullptr;
    }
}

void CChildView::SetCommandTarget(std::function<void(int)> target) {
    m_sendCommand = target;
    m_pTransport->SetCommandTarget(std::move(target));
}

void CChildView::SetPresentedHook(std::function<void(REFERENCE_TIME)> hook) {
    m_pVideo->SetPresentedHook(std::move(hook));
}

void CChildView::FindClips(const std::string& folder) {
    m_clips = drennet::FindClips(folder);
    m_nPageStart = 0;
    BuildClipButtons();
}

// ---- clip page ----------------------------------------------------------------------------------

void CChildView::BuildClipButtons() {
    const ClipPage page = BuildClipPage(width(), height(), m_clips, m_nPageStart, LoadString(IDS_BACK).toStdString(),
                                        LoadString(IDS_NEXT).toStdString());
    m_buttons.clear();
    for (const ClipButton& b : page.buttons)
        m_buttons.push_back(std::make_unique<CButtonInfo>(CButtonInfo{b.caption, b.command, b.rect, 0}));
    m_nPageSize = page.pageSize;
}

void CChildView::RunButtonCommand(const std::string& command) {
    if (command.rfind("open:", 0) == 0) {
        PlayFile(command.substr(5));
        return;
    }
    if (command == "back")
        m_nPageStart = PageBack(m_nPageStart, m_nPageSize);
    else if (command == "next")
        m_nPageStart = PageNext(m_nPageStart, m_nPageSize, int(m_clips.size()));
    else
        return;
    BuildClipButtons();
    update();
}

void CChildView::PaintClipPage(QPainter& p) {
    m_background.DrawStretched(p, 255, {0, 0, width(), height()}, {0, 0, m_background.Width(), m_background.Height()});
    const QRect inner = rect().adjusted(20, 20, -20, -20);
    p.setFont(m_titleFont);
    p.setPen(m_titleColour);
    const QString title = p.fontMetrics().elidedText(LoadString(IDS_CLIP_LIST), Qt::ElideRight, inner.width());
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    p.setFont(m_buttonFont);
    for (const auto& b : m_buttons) {
        m_panel.DrawStretched(p, 32, b->rect, {0, 0, 1, 1});
        const QRect text(b->rect.left + 10 + 50, b->rect.top + 10, b->rect.Width() - 20 - 50, b->rect.Height() - 20);
        p.setPen(m_buttonColour);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(QString::fromStdString(b->caption), Qt::ElideRight, text.width()));
        if (b->hover) {
            const int side = b->rect.Height();
            p.fillRect(QRect(b->rect.left + 15, b->rect.top + 15, side - 30, side - 30), m_hoverColour);
        }
    }
}

void CChildView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int state = GraphState();
    if (state == 1 || state == 2 || m_bLaunchedWithFile) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    PaintClipPage(p);
}

void CChildView::resizeEvent(QResizeEvent*) {
    m_pTransport->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
    BuildClipButtons();
    UpdateVideoLayout();
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int state = GraphState();
    if (!m_pGraph || (state != 1 && state != 2)) {
        for (auto& b : m_buttons)
            b->hover = at.x() >= b->rect.left && at.x() < b->rect.right && at.y() >= b->rect.top &&
                       at.y() < b->rect.bottom;
        update();
    } else if (m_pTransport->isVisible()) {
        m_pTransport->OnMouseMove(m_pTransport->mapFrom(this, at));
    }
    QWidget::mouseMoveEvent(event);
}

void CChildView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        for (const auto& b : m_buttons) {
            if (b->hover) {
                const std::string command = b->command; // the page may be rebuilt
                RunButtonCommand(command);
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

// ---- playback -----------------------------------------------------------------------------------

void CChildView::ReportUnplayable(const std::string& path) {
    ShowMessage(this, FormatString(IDS_CANNOT_PLAY, QString::fromStdString(path)));
    if (m_playbackFailed)
        m_playbackFailed();
}

bool CChildView::PlayFile(const std::string& path) {
    if (m_pGraph)
        return false;
    ComPtr<IGraphBuilder> graph;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                graph.GetVoidAddress())) ||
        !graph) {
        ReportUnplayable(path);
        return false;
    }
    const std::u16string wide = Utf16(path);
    if (FAILED(graph->RenderFile(reinterpret_cast<LPCWSTR>(wide.c_str()), nullptr))) {
        ReportUnplayable(path);
        if (m_bLaunchedWithFile && m_closeFrame)
            m_closeFrame();
        return false;
    }
    m_pGraph = graph;
    m_playing = path;
    QueueSoundAhead(m_pGraph.Get());
    if (auto video = m_pGraph.As<IVideoWindow>()) {
        video->put_Owner(m_pVideo->Handle());
        video->put_WindowStyle(kVideoWindowStyle);
    }
    m_pTransport->SetPlayButtonImage(IDB_PAUSE);
    UpdateVideoLayout();
    // Paused first, so the first pictures are decoded before the clock starts; the cue timer runs it.
    if (auto control = m_pGraph.As<IMediaControl>())
        control->Pause();
    m_cueStart = TickCount();
    m_cueTimer.start();
    UpdateVideoLayout();
    update();
    return true;
}

void CChildView::OnCueTimer() {
    auto control = m_pGraph ? m_pGraph.As<IMediaControl>() : nullptr;
    if (!control) {
        m_cueTimer.stop();
        return;
    }
    OAFilterState state = State_Stopped;
    if (control->GetState(0, &state) == VFW_S_STATE_INTERMEDIATE && TickCount() - m_cueStart < kCueLimitMs)
        return;
    m_cueTimer.stop();
    if (state == State_Paused)
        control->Run();
    UpdateVideoLayout();
}

int CChildView::GraphState(long waitMs) {
    if (!m_pGraph)
        return 0;
    auto control = m_pGraph.As<IMediaControl>();
    OAFilterState state = State_Stopped;
    if (!control || FAILED(control->GetState(waitMs, &state)))
        return 0;
    return state == State_Running ? 1 : state == State_Paused ? 2 : 0;
}

int CChildView::GetPlayState() {
    if (!m_pGraph)
        return 0;
    if (auto events = m_pGraph.As<IMediaEventEx>()) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        bool failed = false;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            if (code == EC_COMPLETE) {
                if (auto control = m_pGraph.As<IMediaControl>())
                    control->StopWhenReady();
            } else if (code == EC_ERRORABORT) {
                failed = true;
            }
            events->FreeEventParams(code, p1, p2);
        }
        if (failed) {
            // The clip broke off while playing: stopped, released and reported.
            const std::string path = m_playing;
            if (auto control = m_pGraph.As<IMediaControl>())
                control->Stop();
            ReportUnplayable(path);
        }
    }
    return GraphState(kStateWaitMs);
}

void CChildView::OnPlayPause() {
    if (!m_pGraph)
        return;
    m_cueTimer.stop();
    auto control = m_pGraph.As<IMediaControl>();
    if (!control)
        return;
    if (GraphState() == 1) {
        control->Pause();
        m_pTransport->SetPlayButtonImage(IDB_PLAY);
    } else {
        control->Run();
        m_pTransport->SetPlayButtonImage(IDB_PAUSE);
    }
}

void CChildView::OnStop() {
    if (!m_pGraph)
        return;
    m_cueTimer.stop();
    if (auto control = m_pGraph.As<IMediaControl>())
        control->Stop();
    if (auto video = m_pGraph.As<IVideoWindow>()) {
        video->put_Visible(OAFALSE);
        video->put_Owner(0);
    }
    m_pVideo->hide();
    m_pGraph = nullptr;
    m_playing.clear();
    setCursor(Qt::ArrowCursor);
    update();
    if (m_bLaunchedWithFile && m_closeFrame)
        m_closeFrame();
}

bool CChildView::OnCommand(int id) {
    switch (id) {
    case ID_PLAY_PAUSE:
        OnPlayPause();
        return true;
    case ID_STOP:
        OnStop();
        return true;
    default:
        return false;
    }
}

void CChildView::UpdateVideoLayout() {
    if (!m_pGraph)
        return;
    QRect area = rect();
    if (m_pTransport->isVisible())
        area.setBottom(area.bottom() - kBarHeight);
    if (auto basic = m_pGraph.As<IBasicVideo2>()) {
        long ax = 0, ay = 0;
        if (SUCCEEDED(basic->GetPreferredAspectRatio(&ax, &ay))) {
            const ui::Rect dest = Letterbox(area.width(), area.height(), ax, ay);
            if (dest.Width() > 0 && dest.Height() > 0)
                basic->SetDestinationPosition(dest.left, dest.top, dest.Width(), dest.Height());
        }
    }
    const int state = GraphState();
    const bool playing = state == 1 || state == 2;
    if (auto video = m_pGraph.As<IVideoWindow>()) {
        video->SetWindowPosition(area.left(), area.top(), area.width(), area.height());
        video->put_Visible(playing ? OATRUE : OAFALSE);
    }
    if (playing) {
        const Qt::CursorShape shape = m_pTransport->isVisible() ? Qt::ArrowCursor : Qt::BlankCursor;
        setCursor(shape);
        m_pVideo->setCursor(shape);
    }
    if (m_pTransport->isVisible())
        m_pTransport->raise();
    update();
}

void CChildView::OnTimer() {
    if (m_pGraph) {
        if (GetPlayState() == 0) {
            OnStop();
            return;
        }
        const QPoint cursor = m_cursorPos();
        if (cursor != m_lastCursor) {
            m_lastCursor = cursor;
            m_lastMove = m_tickCount();
            if (!m_pTransport->isVisible()) {
                m_pTransport->show();
                UpdateVideoLayout();
            }
        }
        if (m_pTransport->isVisible()) {
            if (BarShouldHide(m_tickCount(), m_lastMove)) {
                m_pTransport->hide();
                UpdateVideoLayout();
            } else if (auto seeking = m_pGraph.As<IMediaSeeking>()) {
                LONGLONG position = 0, duration = 0;
                seeking->GetCurrentPosition(&position);
                seeking->GetDuration(&duration);
                m_pTransport->SetPosition(float(double(position) / 10'000'000.0));
                m_pTransport->SetDuration(float(double(duration) / 10'000'000.0));
                m_pTransport->update();
            }
        }
    } else if (m_pTransport->isVisible()) {
        m_pTransport->hide();
    }
}

void CChildView::Seek(float seconds) {
    if (!m_pGraph)
        return;
    auto seeking = m_pGraph.As<IMediaSeeking>();
    if (!seeking)
        return;
    LONGLONG duration = 0;
    if (FAILED(seeking->GetDuration(&duration)) || duration <= 0)
        return;
    LONGLONG position = SecondsToUnits(seconds);
    seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, &duration, AM_SEEKING_AbsolutePositioning);
}
