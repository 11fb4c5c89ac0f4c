// The transport bar: painting, hover, button clicks and seeking.
#include "TransportWnd.h"

#include "Artwork.h"

#include <QMouseEvent>
#include <QPainter>

using namespace drennet;

CTransportWnd::CTransportWnd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Transport"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (auto [bitmap, command] : {std::pair{IDB_PLAY, ID_PLAY_PAUSE}, {IDB_STOP, ID_STOP}, {IDB_FULLSCREEN, ID_FULL_SCREEN}})
        m_buttons.push_back(std::make_unique<CToolbarBtn>(CToolbarBtn{bitmap, command, 0}));
    m_track.MakeSolid(0x00FFD4D4);
    m_fill.MakeSolid(0x00D48040);
    hide();
}

const CAlphaBitmap& CTransportWnd::Bitmap(int id) {
    auto it = m_bitmaps.find(id);
    if (it == m_bitmaps.end()) {
        it = m_bitmaps.emplace(id, CAlphaBitmap()).first;
        it->second.LoadFromResource(PlayerResources(), id);
    }
    return it->second;
}

void CTransportWnd::SetPlayButtonImage(int bitmap) {
    for (auto& b : m_buttons)
        if (b->command == ID_PLAY_PAUSE)
            b->bitmap = bitmap;
    update();
}

void CTransportWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const CAlphaBitmap& back = Bitmap(IDB_BAR);
    back.DrawStretched(p, 255, {0, 0, width(), height()}, {0, 0, back.Width(), back.Height()});
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const ui::Rect cell = ButtonCell(int(i));
        if (m_buttons[i]->hover) {
            const CAlphaBitmap& hover = Bitmap(IDB_HOVER);
            hover.DrawStretched(p, 128, cell, {0, 0, hover.Width(), hover.Height()});
        }
        const CAlphaBitmap& glyph = Bitmap(m_buttons[i]->bitmap);
        glyph.DrawStretched(p, 255, cell, {0, 0, glyph.Width(), glyph.Height()});
    }
    m_progress = ProgressRectangle();
    m_track.DrawStretched(p, 64, m_progress, {0, 0, 1, 1});
    if (auto fill = ProgressFill(m_progress, m_position, m_duration); fill && !fill->IsEmpty())
        m_fill.DrawStretched(p, 148, *fill, {0, 0, 1, 1});
}

bool CTransportWnd::OnMouseMove(QPoint point) {
    bool changed = false;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const ui::Rect cell = ButtonCell(int(i));
        const int hover = point.x() >= cell.left && point.x() < cell.right && point.y() >= cell.top &&
                                  point.y() < cell.bottom
                              ? 1
                              : 0;
        if (hover != m_buttons[i]->hover) {
            m_buttons[i]->hover = hover;
            changed = true;
        }
    }
    if (changed)
        update();
    return changed;
}

void CTransportWnd::OnLButtonDown(QPoint point) {
    for (auto& b : m_buttons) {
        if (!b->hover)
            continue;
        b->hover = 0;
        update();
        if (m_sendCommand)
            m_sendCommand(b->command);
        return;
    }
    const ui::Rect progress = ProgressRectangle();
    if (!m_pCallback || point.x() < progress.left || point.x() >= progress.right || point.y() < progress.top ||
        point.y() >= progress.bottom)
        return;
    if (auto seconds = SeekSeconds(point.x(), progress, m_duration))
        m_pCallback->Seek(*seconds);
}

void CTransportWnd::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
    // The view follows the mouse too (the bar's hiding counts on it).
    QWidget::mouseMoveEvent(event);
}

void CTransportWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnMouseMove(event->position().toPoint());
        OnLButtonDown(event->position().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void CTransportWnd::leaveEvent(QEvent* event) {
    OnMouseMove(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}
