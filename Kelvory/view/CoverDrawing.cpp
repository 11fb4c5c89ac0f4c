// Object drawing: rectangles, pictures (or their placeholder) and rotated multi-line texts.
#include "CoverDrawing.h"

#include "Canvas.h"
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "ImageObj.h"
#include "MetricMapping.h"
#include "QtPicture.h"
#include "RectangleObj.h"
#include "TextLayout.h"
#include "TextObj.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace kelvory {

namespace {

QRectF ZoomedRect(const RECT& r, float zoom) {
    return QRectF(QPointF(Zoomed(r.left, zoom), Zoomed(r.top, zoom)),
                  QPointF(Zoomed(r.right, zoom), Zoomed(r.bottom, zoom)));
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Draws `draw` with y pointing down again (text and pictures are upright on the page) from
// the logical point (x, y).
template <typename Draw> void Upright(QPainter& p, double x, double y, Draw draw) {
    p.save();
    p.translate(x, y);
    p.scale(1, -1);
    draw();
    p.restore();
}

void DrawRectangle(const CRectangleObj& o, QPainter& p, float zoom) {
    p.save();
    if (o.m_crPen == -1) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(FromColorRef(o.m_crPen));
        pen.setWidth(0); // one device pixel
        p.setPen(pen);
    }
    p.setBrush(o.m_crFill == -1 ? QBrush(Qt::NoBrush) : QBrush(FromColorRef(o.m_crFill)));
    p.drawRect(ZoomedRect(o.m_rect, zoom));
    p.restore();
}

void DrawPlaceholder(const CImageObj& o, QPainter& p, float zoom) {
    const QRectF r = ZoomedRect(o.m_rect, zoom).normalized();
    p.save();
    QPen pen(Qt::black);
    pen.setWidth(0);
    p.setPen(pen);
    p.setBrush(Qt::white);
    p.drawRect(r);
    LOGFONTW record;
    record.lfWeight = 400;
    QFont font = MakeFont(record, FontUnits(10, 1.0f));
    p.setFont(font);
    p.setPen(QColor(255, 0, 0));
    const QFontMetricsF fm(font, p.device());
    const QString text = fm.elidedText(MissingPictureText(o.m_strPath), Qt::ElideMiddle, r.width());
    Upright(p, r.left(), r.bottom(), [&] {
        p.drawText(QRectF(0, 0, r.width(), r.height()), Qt::AlignCenter | Qt::TextSingleLine, text);
    });
    p.restore();
}

void DrawImage(const CImageObj& o, QPainter& p, float zoom) {
    const auto* picture = dynamic_cast<const QtPicture*>(o.m_picture.get());
    if (!picture || picture->Image().isNull()) {
        DrawPlaceholder(o, p, zoom);
        return;
    }
    const QRectF r = ZoomedRect(o.m_rect, zoom); // from (left, top) to (right, bottom)
    if (r.width() == 0 || r.height() == 0)
        return;
    // A rectangle running right-to-left or bottom-to-top mirrors the picture along that axis.
    const bool mirrorX = r.width() < 0;
    const bool mirrorY = r.height() > 0; // y upward: a top below the bottom
    const QRectF target = p.transform().mapRect(r.normalized());
    const bool plainScale = p.transform().type() <= QTransform::TxScale;
    if (plainScale && p.device()->devType() == QInternal::Image) {
        // On screen: the cached copy at the device size, copied pixel for pixel.
        const QRect dev = target.toAlignedRect();
        if (dev.width() > 0 && dev.height() > 0 && dev.width() < 32768 && dev.height() < 32768) {
            p.save();
            p.resetTransform();
            p.drawImage(dev.topLeft(), picture->Scaled(dev.size(), mirrorX, mirrorY));
            p.restore();
        }
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // On paper and in PDF the picture keeps its own pixels (no lossy recompression).
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    const QImage& img = picture->Image();
    const QRectF n = r.normalized();
    Upright(p, n.left(), n.bottom(), [&] {
        QTransform mirror;
        mirror.translate(mirrorX ? n.width() : 0, mirrorY ? n.height() : 0);
        mirror.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        p.setTransform(mirror, true);
        p.drawImage(QRectF(0, 0, n.width(), n.height()), img);
    });
    p.restore();
}

void DrawText(const CTextObj& o, QPainter& p, float zoom, const FieldExpander& expand) {
    const RECT n = o.NormalizedRect();
    const TextBox box{Zoomed(n.left, zoom), Zoomed(n.top, zoom), Zoomed(n.right, zoom), Zoomed(n.bottom, zoom)};
    p.save();
    p.setClipRect(QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).normalized(),
                  Qt::IntersectClip);
    const QFont font = MakeFont(o.m_font, FontUnits(o.m_font.lfHeight, zoom));
    p.setFont(font);
    p.setPen(FromColorRef(o.m_crColor));
    const QFontMetricsF fm(font);
    const int orientation = o.m_font.lfEscapement;
    const std::int64_t length = LineLength(box, orientation);
    const std::u16string text = expand ? expand(o.m_strText) : o.m_strText;
    std::int64_t s = 0;
    for (const std::u16string& line : SplitTextLines(text)) {
        const QString q = ToQString(line);
        const auto w = static_cast<std::int64_t>(std::lround(fm.horizontalAdvance(q)));
        const auto h = static_cast<std::int64_t>(std::lround(fm.ascent() + fm.descent()));
        const LogicalPoint at = LineOrigin(box, orientation, s, AlignOffset(length, w, o.m_nAlign));
        if (!q.isEmpty()) {
            Upright(p, static_cast<double>(at.x), static_cast<double>(at.y), [&] {
                p.rotate(orientation / 10.0);
                p.drawText(QPointF(0, fm.ascent()), q);
            });
        }
        s += h;
    }
    p.restore();
}

} // namespace

QColor FromColorRef(std::int32_t c) {
    const auto v = static_cast<std::uint32_t>(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QPainterPath CanvasClipPath(const CCanvas& canvas, float zoom) {
    const std::int64_t w = canvas.m_nWidth, h = canvas.m_nHeight;
    const QRectF outer(QPointF(0, 0), QPointF(Zoomed(w, zoom), Zoomed(-h, zoom)));
    QPainterPath path;
    const auto* disc = dynamic_cast<const CDiscCanvas*>(&canvas);
    if (!disc || canvas.m_nKind != CANVAS_DISC) {
        path.addRect(outer.normalized());
        return path;
    }
    const std::int64_t hole = disc->m_nHoleDiameter;
    const QRectF inner(QPointF(Zoomed((w - hole) / 2, zoom), Zoomed(-((h - hole) / 2), zoom)),
                       QPointF(Zoomed((w + hole) / 2, zoom), Zoomed(-((h + hole) / 2), zoom)));
    path.addEllipse(outer.normalized());
    QPainterPath holePath;
    holePath.addEllipse(inner.normalized());
    return path.subtracted(holePath);
}

QFont MakeFont(const LOGFONTW& r, std::int32_t cellUnits) {
    std::u16string face;
    for (WCHAR c : r.lfFaceName) {
        if (!c)
            break;
        face += static_cast<char16_t>(c);
    }
    QFont font(face.empty() ? QStringLiteral("Arial") : ToQString(face));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setWeight(r.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(r.lfItalic != 0);
    font.setUnderline(r.lfUnderline != 0);
    font.setStrikeOut(r.lfStrikeOut != 0);
    // The record's size is the cell height (ascent + descent); Qt sizes fonts by the em.
    constexpr int kProbe = 2048;
    font.setPixelSize(kProbe);
    const QFontMetricsF probe(font);
    const double cell = probe.ascent() + probe.descent();
    const double em = cell > 0 ? cellUnits * kProbe / cell : cellUnits;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return font;
}

void DrawCanvasArea(const CCanvas& canvas, QPainter& p, float zoom) {
    zoom = ClampZoom(zoom);
    const QRectF area(QPointF(0, Zoomed(-std::int64_t(canvas.m_nHeight), zoom)),
                      QPointF(Zoomed(canvas.m_nWidth, zoom), 0));
    p.fillRect(area.normalized(), Qt::white);
}

QPen DottedPen(QRgb rgb) {
    QPen pen{QColor(rgb)};
    pen.setWidth(0);
    pen.setDashPattern({1, 1});
    return pen;
}

void DrawGuides(const CCanvas& canvas, QPainter& p, float zoom) {
    zoom = ClampZoom(zoom);
    p.save();
    p.setPen(DottedPen(0x808080));
    p.setBrush(Qt::NoBrush);
    const double w = Zoomed(canvas.m_nWidth, zoom);
    const double h = Zoomed(canvas.m_nHeight, zoom);
    for (std::int32_t g : canvas.m_guides) {
        const double z = Zoomed(g, zoom);
        if (canvas.m_nKind == CANVAS_DISC)
            p.drawEllipse(QRectF(QPointF(z, -h + z), QPointF(w - z, -z)).normalized());
        else
            p.drawLine(QPointF(z, -h), QPointF(z, 0));
    }
    p.restore();
}

QString MissingPictureText(const std::u16string& path) {
    return QStringLiteral("Archivo de imagen de origen que falta: %1").arg(ToQString(path));
}

void DrawObjects(const CCanvas& canvas, QPainter& p, float zoom, const FieldExpander& expand) {
    zoom = ClampZoom(zoom);
    p.save();
    p.setClipPath(CanvasClipPath(canvas, zoom), Qt::IntersectClip);
    for (const auto& object : canvas.m_objects) {
        switch (object->m_nKind) {
        case OBJECT_RECTANGLE:
            if (auto* r = dynamic_cast<const CRectangleObj*>(object.get()))
                DrawRectangle(*r, p, zoom);
            break;
        case OBJECT_IMAGE:
            if (auto* i = dynamic_cast<const CImageObj*>(object.get()))
                DrawImage(*i, p, zoom);
            break;
        case OBJECT_TEXT:
            if (auto* t = dynamic_cast<const CTextObj*>(object.get()))
                DrawText(*t, p, zoom, expand);
            break;
        default:
            break;
        }
    }
    p.restore();
}

} // namespace kelvory
