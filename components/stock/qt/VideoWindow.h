// CVideoWindow: the video renderer's window in a Qt program, a child widget of the window that
// owns the video. It registers itself as the host video surface of its own handle (Handle(),
// what IVideoWindow::put_Owner is given), keeps the latest picture the renderer presented and
// paints it at its place on black. The renderer places and shows it (IVideoWindow
// SetWindowPosition and put_Visible); mouse input passes through to the owner, as the renderer's
// message drain.
// Threads: Present and Clear on the renderer's streaming thread; Place, Show and painting on the
// widget's thread (calls from elsewhere are queued to it). Locks: frameLock_ guards the picture.
#pragma once

#include "mediagraph/VideoSurface.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>

namespace stock {

class CVideoWindow final : public QWidget, public mg::VideoSurface {
public:
    explicit CVideoWindow(QWidget* owner);
    ~CVideoWindow() override;

    OAHWND Handle() const { return handle_; }
    // Called on the streaming thread with each presented picture's time (position in the file).
    void SetPresentedHook(std::function<void(REFERENCE_TIME)> hook) { presented_ = std::move(hook); }

    void Present(const mg::VideoFrame& frame) override;
    void Clear() override;
    void Place(int left, int top, int width, int height) override;
    void Show(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestUpdate();

    OAHWND handle_;
    std::function<void(REFERENCE_TIME)> presented_;
    std::mutex frameLock_;
    QImage picture_; // under frameLock_
    QPoint at_;      // under frameLock_
    std::atomic<bool> updatePending_{false};
};

} // namespace stock
