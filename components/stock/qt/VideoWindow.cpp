// The video renderer's window over Qt.
#include "VideoWindow.h"

#include <QPainter>
#include <QThread>

#include <cstring>

namespace stock {

namespace {
// Handles of video windows: numbers of their own, far from the message table's.
OAHWND NextHandle() {
    static std::atomic<OAHWND> next{0x56000000};
    return next++;
}
} // namespace

CVideoWindow::CVideoWindow(QWidget* owner) : QWidget(owner), handle_(NextHandle()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    hide();
    mg::RegisterVideoSurface(handle_, this);
}

CVideoWindow::~CVideoWindow() {
    mg::UnregisterVideoSurface(handle_);
}

void CVideoWindow::RequestUpdate() {
    if (updatePending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            updatePending_ = false;
            update();
        },
        Qt::QueuedConnection);
}

void CVideoWindow::Present(const mg::VideoFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels)
        return;
    {
        std::lock_guard lock(frameLock_);
        if (picture_.width() != frame.width || picture_.height() != frame.height)
            picture_ = QImage(frame.width, frame.height, QImage::Format_RGB32);
        const std::size_t row = std::size_t(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(picture_.scanLine(y), frame.pixels + std::size_t(y) * std::size_t(frame.stride), row);
        at_ = QPoint(frame.left, frame.top);
    }
    if (presented_)
        presented_(frame.time);
    RequestUpdate();
}

void CVideoWindow::Clear() {
    {
        std::lock_guard lock(frameLock_);
        picture_ = QImage();
    }
    RequestUpdate();
}

void CVideoWindow::Place(int left, int top, int width, int height) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [=, this] { setGeometry(left, top, width, height); }, Qt::QueuedConnection);
        return;
    }
    setGeometry(left, top, width, height);
}

void CVideoWindow::Show(bool visible) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [=, this] { setVisible(visible); }, Qt::QueuedConnection);
        return;
    }
    setVisible(visible);
}

void CVideoWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    std::lock_guard lock(frameLock_);
    if (!picture_.isNull())
        p.drawImage(at_, picture_);
}

} // namespace stock
