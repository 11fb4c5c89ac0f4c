// CVideoSurfaceWidget: a widget that a graph's video renderer draws into. It registers itself as
// the host video surface of its own handle (Handle()), which is what IVideoWindow::put_Owner is
// given; each picture is copied on the renderer's thread and painted on the window's, scaled to
// the widget with its aspect ratio kept on black.
// Threads: Present and Clear on the renderer's streaming thread, everything else on the window's.
// Lifetime: the owner of the graph moves the renderer away (put_Owner(0)) before the widget goes.
#pragma once

#include "mediagraph/VideoSurface.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <mutex>

class CVideoSurfaceWidget : public QWidget, public mg::VideoSurface {
public:
    explicit CVideoSurfaceWidget(QWidget* parent = nullptr);
    ~CVideoSurfaceWidget() override;

    OAHWND Handle() const;
    void Present(const mg::VideoFrame& frame) override;
    void Clear() override;

    // The last picture presented (null after Clear) and how many were presented.
    QImage LastFrame() const;
    long FrameCount() const { return m_frames.load(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    mutable std::mutex m_lock;
    QImage m_frame;
    std::atomic<long> m_frames{0};
};
