// CChildView: the player's client window. Without a clip it shows the page of buttons for the
// clips beside the program; while a clip plays it holds the media graph, lays out the video
// (letterboxed to the preferred aspect ratio) and the transport bar, and polls the graph from a
// 50 ms timer (events, state, position). It is the bar's seek callback.
// CButtonInfo is one button of the clip page.
// Threads: the user-interface thread only; the graph runs its own streaming threads.
#pragma once

#include "AlphaBitmap.h"
#include "PlayerLayout.h"
#include "TransportWnd.h"

#include "core/ComPtr.h"
#include "mediagraph/GraphInterfaces.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stock {
class CVideoWindow;
}

struct CButtonInfo {
    std::string caption;
    std::string command;
    ui::Rect rect;
    int hover = 0;
};

class CChildView final : public QWidget, public CTransportCallback {
public:
    static constexpr int kTimerMs = 50;
    // Waiting for a state change of the graph never takes longer.
    static constexpr long kStateWaitMs = 100;

    explicit CChildView(QWidget* parent);
    ~CChildView() override;

    // The clips of `folder` (the program's own folder at start-up) and page start 0.
    void FindClips(const std::string& folder);
    // Launched with a file: the clip page is never drawn and the end of playback closes the frame.
    void SetLaunchedWithFile(bool launched) { m_bLaunchedWithFile = launched; }
    // Where the view sends the frame's commands and its close request, and what it calls when a
    // file cannot be played (after the message).
    void SetCommandTarget(std::function<void(int)> target);
    void SetCloseRequest(std::function<void()> close) { m_closeFrame = std::move(close); }
    void SetFailureHandler(std::function<void()> failed) { m_playbackFailed = std::move(failed); }
    // Called on the streaming thread with the time of each presented picture.
    void SetPresentedHook(std::function<void(REFERENCE_TIME)> hook);

    // Plays a file (only while no graph exists); false when it cannot be played (reported).
    bool PlayFile(const std::string& path);
    // 0 no graph or stopped, 1 running, 2 paused; takes the graph's events first.
    int GetPlayState();
    void OnPlayPause();
    void OnStop();
    // The view's commands; false for a command it does not handle.
    bool OnCommand(int id);
    void RunButtonCommand(const std::string& command);
    void BuildClipButtons();
    void UpdateVideoLayout();
    void OnTimer();
    void Seek(float seconds) override;

    // For the tests: the cursor position and the tick count the timer reads.
    void SetCursorSource(std::function<QPoint()> source) { m_cursorPos = std::move(source); }
    void SetTickSource(std::function<std::int64_t()> source) { m_tickCount = std::move(source); }

    const std::vector<std::string>& Clips() const { return m_clips; }
    const std::vector<std::unique_ptr<CButtonInfo>>& ClipButtons() const { return m_buttons; }
    int PageStart() const { return m_nPageStart; }
    int PageSize() const { return m_nPageSize; }
    CTransportWnd* Transport() const { return m_pTransport; }
    stock::CVideoWindow* VideoWindow() const { return m_pVideo; }
    IGraphBuilder* Graph() const { return m_pGraph.Get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The graph's state without taking its events: 0, 1 or 2 as GetPlayState, waiting at most
    // `waitMs` for a transition (painting and layout do not wait).
    int GraphState(long waitMs = 0);
    void ReportUnplayable(const std::string& path);
    void PaintClipPage(QPainter& p);

    QFont m_titleFont, m_buttonFont;
    QColor m_titleColour, m_buttonColour, m_hoverColour;
    std::vector<std::string> m_clips;
    CTransportWnd* m_pTransport;
    stock::CVideoWindow* m_pVideo;
    int m_nPageSize = 0;
    int m_nPageStart = 0;
    QPoint m_lastCursor;
    std::int64_t m_lastMove = 0;
    std::vector<std::unique_ptr<CButtonInfo>> m_buttons;
    ComPtr<IGraphBuilder> m_pGraph;
    std::string m_playing; // the path of the loaded clip
    bool m_bLaunchedWithFile = false;
    CAlphaBitmap m_background, m_panel;
    QTimer m_timer;
    // After PlayFile the graph is paused until its renderers have their first samples (or
    // kCueLimitMs passed), then run: polled every kCuePollMs.
    static constexpr int kCuePollMs = 5;
    static constexpr int kCueLimitMs = 1000;
    QTimer m_cueTimer;
    std::int64_t m_cueStart = 0;
    void OnCueTimer();
    std::function<void(int)> m_sendCommand;
    std::function<void()> m_closeFrame, m_playbackFailed;
    std::function<QPoint()> m_cursorPos;
    std::function<std::int64_t()> m_tickCount;
};
