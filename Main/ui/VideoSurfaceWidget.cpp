// The widget that video renderers draw into.
#include "VideoSurfaceWidget.h"

#include <QMetaObject>
#include <QPainter>

#include <cstdint>
#include <cstring>

CVideoSurfaceWidget::CVideoSurfaceWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    mg::RegisterVideoSurface(Handle(), this);
}

CVideoSurfaceWidget::~CVideoSurfaceWidget() {
    mg::UnregisterVideoSurface(Handle());
}

OAHWND CVideoSurfaceWidget::Handle() const {
    return OAHWND(reinterpret_cast<std::uintptr_t>(this));
}

void CVideoSurfaceWidget::Present(const mg::VideoFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels || frame.stride < frame.width * 4)
        return;
    QImage copy(frame.width, frame.height, QImage::Format_RGB32);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(copy.scanLine(y), frame.pixels + std::size_t(y) * std::size_t(frame.stride),
                    std::size_t(frame.width) * 4);
    {
        std::lock_guard lock(m_lock);
        m_frame = std::move(copy);
    }
    m_frames.fetch_add(1);
    // Queued to the widget's thread; dropped when the widget is gone by then.
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void CVideoSurfaceWidget::Clear() {
    {
        std::lock_guard lock(m_lock);
        m_frame = QImage();
    }
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

QImage CVideoSurfaceWidget::LastFrame() const {
    std::lock_guard lock(m_lock);
    return m_frame;
}

void CVideoSurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage frame = LastFrame();
    if (frame.isNull())
        return;
    QSize size = frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}
