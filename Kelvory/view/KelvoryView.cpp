// The cover view's painting and scroll sizes.
#include "KelvoryView.h"

#include "CoverArt.h"
#include "CoverDrawing.h"
#include "CoverKinds.h"
#include "KelvoryDoc.h"
#include "SelectionHandles.h"
#include "ui/qt/Canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr QRgb kSilver = 0xC0C0C0;

} // namespace

CKelvoryView::CKelvoryView(QWidget* parent) : QAbstractScrollArea(parent) {
    m_background.LoadFromResource(kelvory::CoverResources(), kelvory::IDB_VIEW_BACKGROUND);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
}

void CKelvoryView::SetDocument(CKelvoryDoc* doc) {
    m_pDoc = doc;
    OnUpdate();
}

CCanvas* CKelvoryView::CurrentCanvas() const {
    return m_pDoc ? m_pDoc->GetCanvas(m_nCurrentKind) : nullptr;
}

void CKelvoryView::SetZoom(float zoom) {
    m_fZoom = kelvory::ClampZoom(zoom);
    UpdateScrollSizes();
}

void CKelvoryView::SetCurrentKind(int kind) {
    m_nCurrentKind = kind;
    UpdateScrollSizes();
}

kelvory::MetricMapping CKelvoryView::Mapping() const {
    return kelvory::MetricMapping(viewport()->logicalDpiX(), viewport()->logicalDpiY(),
                                  {-horizontalScrollBar()->value(), -verticalScrollBar()->value()});
}

void CKelvoryView::OnDraw(QPainter& target) {
    const QSize client = viewport()->size();
    if (client.isEmpty())
        return;
    QImage buffer(client, QImage::Format_RGB32);
    buffer.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
    buffer.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
    buffer.fill(Qt::white);
    {
        QPainter memory(&buffer);
        DrawCanvas(memory);
    }
    target.drawImage(0, 0, buffer);
}

void CKelvoryView::DrawCanvas(QPainter& p) {
    const CCanvas* canvas = CurrentCanvas();
    const QSize client = viewport()->size();
    m_background.DrawStretched(p, 255, {0, 0, client.width(), client.height()},
                               {0, 0, m_background.Width(), m_background.Height()});
    if (!canvas)
        return;
    const kelvory::MetricMapping map = Mapping();
    p.save();
    p.setTransform(map.Transform());
    kelvory::DrawCanvasArea(*canvas, p, m_fZoom);
    kelvory::DrawObjects(*canvas, p, m_fZoom,
                         [this](std::u16string_view text) { return m_pDoc->ExpandFields(text); });
    kelvory::DrawGuides(*canvas, p, m_fZoom);
    for (const auto& object : canvas->m_objects)
        if (object->m_bSelected)
            DrawSelectionMarks(*object, p);
    p.restore();
    if (m_nDragMode == 1) {
        const QRect band = QRect(m_ptBandStart, m_ptBandEnd).normalized();
        ui::Canvas(p).DottedFrame({band.left(), band.top(), band.right() + 1, band.bottom() + 1}, QColor(kSilver));
    }
}

void CKelvoryView::DrawSelectionMarks(const CBaseObject& o, QPainter& p) const {
    const RECT& r = o.m_rect;
    p.save();
    p.setPen(kelvory::DottedPen(kSilver));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(kelvory::Zoomed(r.left, m_fZoom), kelvory::Zoomed(r.top, m_fZoom)),
                      QPointF(kelvory::Zoomed(r.right, m_fZoom), kelvory::Zoomed(r.bottom, m_fZoom))));
    const kelvory::MetricMapping map = Mapping();
    const auto handles = kelvory::HandlePoints(
        map.LogicalToDevice(kelvory::Zoomed(r.left, m_fZoom), kelvory::Zoomed(r.top, m_fZoom)),
        map.LogicalToDevice(kelvory::Zoomed(r.right, m_fZoom), kelvory::Zoomed(r.bottom, m_fZoom)));
    p.resetTransform();
    ui::Canvas pixels(p);
    for (const kelvory::DevicePoint& h : handles)
        pixels.FillRect({h.x - kelvory::kHandleHalf, h.y - kelvory::kHandleHalf, h.x + kelvory::kHandleHalf + 1,
                         h.y + kelvory::kHandleHalf + 1},
                        QColor(kSilver));
    p.restore();
}

void CKelvoryView::UpdateScrollSizes() {
    const CCanvas* canvas = CurrentCanvas();
    if (!canvas)
        return;
    const kelvory::MetricMapping map = Mapping();
    const int totalX = map.LengthToDevice(kelvory::Zoomed(canvas->m_nWidth, m_fZoom));
    const int totalY = map.LengthToDevice(kelvory::Zoomed(canvas->m_nHeight, m_fZoom), true);
    const QSize client = viewport()->size();
    auto setup = [](QScrollBar* bar, int total, int page) {
        bar->setRange(0, std::max(0, total - page));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, page / 100));
    };
    setup(horizontalScrollBar(), totalX, client.width());
    setup(verticalScrollBar(), totalY, client.height());
    viewport()->update();
}

void CKelvoryView::OnUpdate() {
    if (!m_pDoc || !m_pDoc->GetCanvas(m_nCurrentKind)) {
        m_nCurrentKind = 4;
        for (int kind = 0; m_pDoc && kind < kelvory::kCanvasKinds; ++kind) {
            if (m_pDoc->GetCanvas(kind)) {
                m_nCurrentKind = kind;
                break;
            }
        }
    }
    UpdateScrollSizes();
    viewport()->update();
}

void CKelvoryView::paintEvent(QPaintEvent*) {
    QPainter target(viewport());
    OnDraw(target);
}

void CKelvoryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CKelvoryView::scrollContentsBy(int, int) {
    viewport()->update();
}
