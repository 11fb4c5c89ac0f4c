// The preview surface and the playback timer.
#include "PreviewPlayer.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QPainter>

#include <atomic>

namespace fenmarrow {
namespace {

OAHWND NextOwner() {
    static std::atomic<OAHWND> next{0x50000};
    return next.fetch_add(1);
}

} // namespace

CPreviewSurface::CPreviewSurface(QWidget* parent) : QWidget(parent), owner_(NextOwner()) {
    setObjectName(QStringLiteral("preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    mg::RegisterVideoSurface(owner_, this);
}

CPreviewSurface::~CPreviewSurface() {
    mg::UnregisterVideoSurface(owner_);
}

void CPreviewSurface::Present(const mg::VideoFrame& frame) {
    QImage copy = QImage(frame.pixels, frame.width, frame.height, frame.stride, QImage::Format_RGB32).copy();
    {
        std::lock_guard lock(lock_);
        frame_ = std::move(copy);
    }
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void CPreviewSurface::Clear() {
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

QImage CPreviewSurface::LastFrame() {
    std::lock_guard lock(lock_);
    return frame_;
}

void CPreviewSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QImage frame = LastFrame();
    if (!frame.isNull())
        p.drawImage(rect(), frame);
}

CPreviewPlayer::CPreviewPlayer(IDESMapper* mapper, ITimeline* timeline, QWidget* view, std::function<LONGLONG()> cursor,
                               std::function<void(LONGLONG)> setCursor, std::function<QRect()> preview)
    : cursor_(std::move(cursor)), setCursor_(std::move(setCursor)), preview_(std::move(preview)), view_(view),
      surface_(new CPreviewSurface(view)), controller_(mapper, timeline, *this) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { controller_.OnTimer(); });
    Relayout();
    surface_->show();
}

void CPreviewPlayer::Relayout() {
    surface_->setGeometry(preview_());
}

RECT CPreviewPlayer::PreviewRect() {
    const QRect r = preview_();
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void CPreviewPlayer::Report(const std::string& message) {
    QMetaObject::invokeMethod(
        view_,
        [view = view_, text = QString::fromUtf8(message.c_str())] {
            QMessageBox::information(view, QStringLiteral("Fenmarrow"), text);
        },
        Qt::QueuedConnection);
}

} // namespace fenmarrow
