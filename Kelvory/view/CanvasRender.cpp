// Rendering one canvas off-screen.
#include "CanvasRender.h"

#include "CoverDrawing.h"
#include "KelvoryDoc.h"
#include "MetricMapping.h"

#include <QPainter>

namespace kelvory {

QImage RenderCanvas(const CKelvoryDoc& doc, int kind, float zoom, double dpi) {
    const CCanvas* canvas = doc.GetCanvas(kind);
    if (!canvas)
        return {};
    zoom = ClampZoom(zoom);
    const MetricMapping map(dpi, dpi);
    const int w = map.LengthToDevice(Zoomed(canvas->m_nWidth, zoom));
    const int h = map.LengthToDevice(Zoomed(canvas->m_nHeight, zoom), true);
    if (w <= 0 || h <= 0 || std::int64_t(w) * h > 400'000'000)
        return {};
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(map.Transform());
    DrawCanvasArea(*canvas, p, zoom);
    DrawObjects(*canvas, p, zoom, [&doc](std::u16string_view text) { return doc.ExpandFields(text); });
    DrawGuides(*canvas, p, zoom);
    return img;
}

} // namespace kelvory
