// Platform drawing semantics over QPainter.
#include "ui/qt/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace ui {

namespace {

QRect ToQ(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QPainter::CompositionMode ModeOf(RasterOp op) {
    switch (op) {
    case RasterOp::Xor: return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::And: return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::Or: return QPainter::RasterOp_SourceOrDestination;
    case RasterOp::InvertDest: return QPainter::RasterOp_NotDestination;
    case RasterOp::Copy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

void Canvas::SetRasterOp(RasterOp op) {
    m_op = op;
    m_p.setCompositionMode(ModeOf(op));
}

void Canvas::FillRect(const Rect& r, const QColor& c) {
    if (r.IsEmpty())
        return;
    m_p.fillRect(ToQ(r), c);
}

void Canvas::FrameRect(const Rect& r, const QColor& c) {
    if (r.IsEmpty())
        return;
    FillRect({r.left, r.top, r.right, r.top + 1}, c);
    if (r.Height() > 1)
        FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    if (r.Height() > 2) {
        FillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
        if (r.Width() > 1)
            FillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
    }
}

void Canvas::DottedLine(Point a, Point b, const QColor& c) {
    const int dx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
    const int dy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
    if (dx != 0 && dy != 0)
        return; // only straight lines
    const int n = dx ? std::abs(b.x - a.x) : std::abs(b.y - a.y);
    for (int i = 0; i < n; i += 2)
        FillRect({a.x + i * dx, a.y + i * dy, a.x + i * dx + 1, a.y + i * dy + 1}, c);
}

void Canvas::DottedFrame(const Rect& r, const QColor& c) {
    if (r.IsEmpty())
        return;
    DottedLine({r.left, r.top}, {r.right, r.top}, c);
    DottedLine({r.left, r.bottom - 1}, {r.right, r.bottom - 1}, c);
    DottedLine({r.left, r.top + 2}, {r.left, r.bottom - 1}, c);
    DottedLine({r.right - 1, r.top + 2}, {r.right - 1, r.bottom - 1}, c);
}

QString EndEllipsis(const QString& text, const QFont& font, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}

int Canvas::DrawText(const QString& text, Rect& r, unsigned flags, const QColor& colour) {
    const QFont font = m_p.font();
    const QFontMetrics fm(font);
    QString shown = text;
    if (flags & DT_SINGLELINE)
        shown.replace('\n', ' ');
    if (flags & DT_END_ELLIPSIS) {
        QStringList lines = shown.split('\n');
        for (QString& l : lines)
            l = EndEllipsis(l, font, r.Width());
        shown = lines.join('\n');
    }
    int qflags = 0;
    qflags |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & DT_SINGLELINE) {
        qflags |= Qt::TextSingleLine;
        qflags |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        qflags |= Qt::AlignTop;
    }
    if (flags & DT_WORDBREAK)
        qflags |= Qt::TextWordWrap;
    const QRect box = ToQ(r);
    // Measuring: a word-wrapped text keeps the given width, any other text may grow as it needs.
    QRect room = box;
    if (flags & DT_CALCRECT)
        room = QRect(box.topLeft(), QSize((flags & DT_WORDBREAK) ? std::max(1, box.width()) : 1 << 20, 1 << 20));
    const QRect need = fm.boundingRect(room, qflags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                                        Qt::AlignBottom), shown);
    if (flags & DT_CALCRECT) {
        r.right = r.left + need.width();
        r.bottom = r.top + need.height();
        return need.height();
    }
    m_p.save();
    if (!(flags & DT_NOCLIP))
        m_p.setClipRect(box, Qt::IntersectClip);
    m_p.setPen(colour);
    m_p.drawText(box, qflags, shown);
    m_p.restore();
    return need.height();
}

void Canvas::StretchBlt(const QImage& picture, const Rect& d, const Rect& s) {
    if (d.IsEmpty() || s.IsEmpty() || picture.isNull())
        return;
    m_p.save();
    m_p.setRenderHint(QPainter::SmoothPixmapTransform, d.Width() != s.Width() || d.Height() != s.Height());
    if (m_op == RasterOp::Copy)
        m_p.setCompositionMode(QPainter::CompositionMode_Source);
    m_p.drawImage(ToQ(d), picture, ToQ(s));
    m_p.restore();
}

void Canvas::AlphaBlend(const QImage& picture, const Rect& d, const Rect& s, int constantAlpha) {
    if (d.IsEmpty() || s.IsEmpty() || picture.isNull())
        return;
    m_p.save();
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_p.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    m_p.setRenderHint(QPainter::SmoothPixmapTransform, d.Width() != s.Width() || d.Height() != s.Height());
    m_p.drawImage(ToQ(d), picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  ToQ(s));
    m_p.restore();
}

} // namespace ui
