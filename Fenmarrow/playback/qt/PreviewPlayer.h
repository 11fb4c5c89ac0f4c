// CPreviewPlayer: the view's preview playback in Qt. It owns the 20 ms timer (timer 100) and the
// preview surface, a child widget of the view at the preview rectangle that the mapper's video
// renderer draws into (registered as the video sink of the owner handle it hands to Play), and runs
// the playback state machine with the view's cursor.
#pragma once

#include "PlaybackController.h"

#include "mediagraph/VideoSurface.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <mutex>

namespace fenmarrow {

class CPreviewSurface : public QWidget, public mg::VideoSurface {
public:
    explicit CPreviewSurface(QWidget* parent);
    ~CPreviewSurface() override;
    OAHWND Owner() const { return owner_; }
    void Present(const mg::VideoFrame& frame) override;
    void Clear() override;
    // The last picture shown (for tests and screenshots).
    QImage LastFrame();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::mutex lock_;
    QImage frame_;
    OAHWND owner_;
};

class CPreviewPlayer : public IPlaybackHost {
public:
    // `cursor`/`setCursor`: the multitrack control's CursorPos; `preview`: the view's rectangle.
    CPreviewPlayer(IDESMapper* mapper, ITimeline* timeline, QWidget* view, std::function<LONGLONG()> cursor,
                   std::function<void(LONGLONG)> setCursor, std::function<QRect()> preview);

    CPlaybackController& Controller() { return controller_; }
    CPreviewSurface* Surface() const { return surface_; }
    bool TimerActive() const { return timer_.isActive(); }
    // Places the surface after the view's layout changed.
    void Relayout();

    LONGLONG CursorPos() override { return cursor_(); }
    void SetCursorPos(LONGLONG position) override { setCursor_(position); }
    void StartPlayTimer(int milliseconds) override { timer_.start(milliseconds); }
    void StopPlayTimer() override { timer_.stop(); }
    LONG_PTR PreviewOwner() override { return LONG_PTR(surface_->Owner()); }
    RECT PreviewRect() override;
    void Report(const std::string& message) override;

private:
    std::function<LONGLONG()> cursor_;
    std::function<void(LONGLONG)> setCursor_;
    std::function<QRect()> preview_;
    QWidget* view_;
    CPreviewSurface* surface_;
    QTimer timer_;
    CPlaybackController controller_;
};

} // namespace fenmarrow
