// The editing half of the cover view: selecting, moving, resizing and creating objects with the
// mouse, the arrow-key nudge, the properties of an object, the wheel zoom, the sizing cursors,
// the context menu and the view's command table. Every change of the document is preceded by
// an undo snapshot and followed by the modified flag and a repaint.
#include "KelvoryView.h"

#include "CoverDrawing.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "RectangleObj.h"
#include "SelectionHandles.h"
#include "TextLayout.h"
#include "TextObj.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kelvory;

namespace {

constexpr float kZoomStep = 1.2f;

LONG Unzoomed(std::int32_t value, float zoom) {
    const double v = std::trunc(static_cast<double>(value) / static_cast<double>(zoom));
    return static_cast<LONG>(std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                        static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

bool Contains(const RECT& n, POINT p) {
    return n.left <= p.x && p.x < n.right && n.bottom <= p.y && p.y < n.top;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

RECT Normalized(RECT r) {
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top < r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

LONG Saturated(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

} // namespace

POINT CKelvoryView::ClientToCanvas(QPoint client) const {
    std::int32_t x = 0, y = 0;
    Mapping().DeviceToLogical({client.x(), client.y()}, x, y);
    return {Unzoomed(x, m_fZoom), Unzoomed(y, m_fZoom)};
}

POINT CKelvoryView::BandPointToCanvas(QPoint client) const {
    const MetricMapping map(viewport()->logicalDpiX(), viewport()->logicalDpiY());
    std::int32_t x = 0, y = 0;
    map.DeviceToLogical({client.x(), client.y()}, x, y);
    const long long lx = static_cast<long long>(x) + map.LengthToLogical(horizontalScrollBar()->value());
    const long long ly = static_cast<long long>(y) - map.LengthToLogical(verticalScrollBar()->value(), true);
    return {Unzoomed(Saturated(lx), m_fZoom), Unzoomed(Saturated(ly), m_fZoom)};
}

POINT CKelvoryView::Difference(QPoint from, QPoint to) const {
    const POINT a = ClientToCanvas(from);
    const POINT b = ClientToCanvas(to);
    return {Saturated(static_cast<long long>(b.x) - a.x), Saturated(static_cast<long long>(b.y) - a.y)};
}

CBaseObject* CKelvoryView::HitObject(POINT at) const {
    const CCanvas* canvas = CurrentCanvas();
    if (!canvas)
        return nullptr;
    for (auto it = canvas->m_objects.rbegin(); it != canvas->m_objects.rend(); ++it)
        if (Contains(Normalized((*it)->m_rect), at))
            return it->get();
    return nullptr;
}

CBaseObject* CKelvoryView::HitHandle(QPoint client, int& handle) const {
    const CCanvas* canvas = CurrentCanvas();
    if (!canvas)
        return nullptr;
    const MetricMapping map = Mapping();
    for (const auto& o : canvas->m_objects) {
        if (!o->m_bSelected)
            continue;
        const RECT& r = o->m_rect;
        const auto handles =
            HandlePoints(map.LogicalToDevice(Zoomed(r.left, m_fZoom), Zoomed(r.top, m_fZoom)),
                         map.LogicalToDevice(Zoomed(r.right, m_fZoom), Zoomed(r.bottom, m_fZoom)));
        handle = kelvory::HitHandle(handles, {client.x(), client.y()});
        if (handle >= 0)
            return o.get();
    }
    return nullptr;
}

int CKelvoryView::SelectedCount() const {
    const CCanvas* canvas = CurrentCanvas();
    if (!canvas)
        return 0;
    return static_cast<int>(std::count_if(canvas->m_objects.begin(), canvas->m_objects.end(),
                                          [](const auto& o) { return o->m_bSelected; }));
}

void CKelvoryView::BeginChange(const char16_t* description) {
    m_pDoc->SaveEditingState(description, true);
}

void CKelvoryView::EndChange() {
    m_pDoc->SetModifiedFlag();
    viewport()->update();
}

void CKelvoryView::SelectOnly(CBaseObject* object) {
    if (CCanvas* canvas = CurrentCanvas())
        for (auto& o : canvas->m_objects)
            o->m_bSelected = o.get() == object;
}

void CKelvoryView::MoveSelected(POINT d) {
    if (CCanvas* canvas = CurrentCanvas())
        for (auto& o : canvas->m_objects)
            if (o->m_bSelected)
                o->Offset(d.x, d.y);
}

void CKelvoryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pDoc) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    m_ptBandStart = m_ptBandEnd = m_ptLast = m_ptPointer = p;
    m_bFirstMove = true;
    int handle = -1;
    if (CBaseObject* resized = HitHandle(p, handle)) {
        m_nDragMode = 3;
        m_pResized = resized;
        m_nHandle = handle;
    } else {
        CBaseObject* hit = HitObject(ClientToCanvas(p));
        if (hit && m_nDrawMode == 0) {
            if (event->modifiers() & Qt::ControlModifier) {
                hit->m_bSelected = !hit->m_bSelected;
            } else if (!hit->m_bSelected) {
                if (!(event->modifiers() & Qt::ShiftModifier))
                    SelectOnly(nullptr);
                hit->m_bSelected = true;
            }
            m_nDragMode = 2;
        } else {
            m_nDragMode = 1;
        }
    }
    // Qt keeps the mouse on the pressed widget until release (the capture).
    viewport()->update();
}

void CKelvoryView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_ptPointer = p;
    if (m_nDragMode == 0 || !m_pDoc) {
        UpdateCursor(p);
        return;
    }
    if (m_nDragMode == 1) {
        m_ptBandEnd = p;
        viewport()->update();
    } else {
        if (m_bFirstMove)
            m_pDoc->SaveEditingState(u"Mover", true);
        const POINT d = Difference(m_ptLast, p);
        if (m_nDragMode == 2) {
            MoveSelected(d);
        } else if (m_pResized) {
            RECT& r = m_pResized->m_rect;
            auto add = [](LONG& v, LONG delta) { v = Saturated(static_cast<long long>(v) + delta); };
            if (m_nHandle <= 2)
                add(r.top, d.y);
            if (m_nHandle >= 5)
                add(r.bottom, d.y);
            if (m_nHandle == 0 || m_nHandle == 3 || m_nHandle == 5)
                add(r.left, d.x);
            if (m_nHandle == 2 || m_nHandle == 4 || m_nHandle == 7)
                add(r.right, d.x);
        }
        EndChange();
    }
    m_ptLast = p;
    m_bFirstMove = false;
}

void CKelvoryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_ptPointer = event->position().toPoint();
        if (m_pDialogs)
            m_pDialogs->ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || m_nDragMode == 0) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    OnButtonUp();
}

void CKelvoryView::OnButtonUp() {
    const POINT a = BandPointToCanvas(m_ptBandStart);
    const POINT b = BandPointToCanvas(m_ptBandEnd);
    const RECT band{a.x, a.y, b.x, b.y};
    const int dragMode = m_nDragMode;
    m_nDragMode = 0;
    m_pResized = nullptr;
    if (dragMode == 1 && m_pDoc) {
        switch (m_nDrawMode) {
        case 0:
            if (CCanvas* canvas = CurrentCanvas()) {
                const RECT n = Normalized(band);
                for (auto& o : canvas->m_objects)
                    o->m_bSelected = !m_bFirstMove && Overlaps(Normalized(o->m_rect), n);
            }
            break;
        case 1:
            AddRectangle(band);
            break;
        case 2:
            AddText(band);
            break;
        case 3:
            AddImage(band);
            break;
        default:
            break;
        }
        m_nDrawMode = 0;
    }
    viewport()->update();
}

void CKelvoryView::AddRectangle(const RECT& r) {
    CCanvas* canvas = CurrentCanvas();
    if (!canvas)
        return;
    BeginChange(u"Rect\u00E1ngulo a\u00F1adido");
    auto rect = std::make_unique<CRectangleObj>();
    rect->m_rect = r;
    rect->m_crPen = m_crPen;
    rect->m_crFill = m_crFill;
    canvas->m_objects.push_back(std::move(rect));
    EndChange();
}

void CKelvoryView::AddText(const RECT& r) {
    CCanvas* canvas = CurrentCanvas();
    if (!canvas || !m_pDialogs)
        return;
    auto text = std::make_unique<CTextObj>(r.left, r.top, r.right, r.bottom);
    if (!m_pDialogs->EditText(*text))
        return;
    BeginChange(u"Texto a\u00F1adido");
    RECT& t = text->m_rect;
    if (t.left == t.right || t.top == t.bottom) {
        const QFontMetricsF fm(MakeFont(text->m_font, FontUnits(text->m_font.lfHeight, 1.0f)));
        long long w = 0, h = 0;
        for (const std::u16string& line : SplitTextLines(m_pDoc->ExpandFields(text->m_strText))) {
            const QString q = QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
            w = std::max<long long>(w, std::lround(fm.horizontalAdvance(q)));
            h += std::lround(fm.ascent() + fm.descent());
        }
        const bool vertical = IsVertical(text->m_font.lfEscapement);
        t.right = Saturated(static_cast<long long>(t.left) + (vertical ? h : w));
        t.bottom = Saturated(static_cast<long long>(t.bottom) - (vertical ? w : h));
    }
    text->m_bSelected = true;
    canvas->m_objects.push_back(std::move(text));
    EndChange();
}

void CKelvoryView::AddImage(const RECT& r) {
    CCanvas* canvas = CurrentCanvas();
    std::u16string path;
    if (!canvas || !m_pDialogs || !m_pDialogs->ChooseImage(path))
        return;
    BeginChange(u"Imagen a\u00F1adida");
    auto image = std::make_unique<CImageObj>(r.left, r.top, r.right, r.bottom, path, m_pDoc->GetPictureLoader());
    RECT& i = image->m_rect;
    if ((i.left == i.right || i.top == i.bottom) && image->m_picture) {
        i.right = Saturated(static_cast<long long>(i.left) + image->m_picture->Width() * 2540LL / 300);
        i.bottom = Saturated(static_cast<long long>(i.bottom) - image->m_picture->Height() * 2540LL / 300);
    }
    image->m_bSelected = true;
    canvas->m_objects.push_back(std::move(image));
    EndChange();
}

void CKelvoryView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_ptPointer = event->position().toPoint();
    OnProperties(m_ptPointer);
}

void CKelvoryView::OnProperties(QPoint client) {
    if (!m_pDoc || !m_pDialogs)
        return;
    CBaseObject* edited = HitObject(ClientToCanvas(client));
    if (!edited)
        return;
    SelectOnly(edited);
    viewport()->update();
    std::function<bool()> dialog;
    if (auto* rect = dynamic_cast<CRectangleObj*>(edited)) {
        dialog = [this, rect] { return m_pDialogs->EditRectangle(*rect); };
    } else if (auto* text = dynamic_cast<CTextObj*>(edited)) {
        dialog = [this, text] { return m_pDialogs->EditText(*text); };
    } else if (auto* image = dynamic_cast<CImageObj*>(edited)) {
        dialog = [this, image] {
            std::u16string path = image->m_strPath;
            if (!m_pDialogs->ChooseImage(path))
                return false;
            image->SetPath(path, m_pDoc->GetPictureLoader(), {});
            return true;
        };
    } else {
        return;
    }
    if (m_pDoc->EditWithSnapshot(u"Cambiar propiedades", dialog))
        EndChange();
}

bool CKelvoryView::OnArrowKey(int key) {
    QPoint from(0, 0), to(0, 0);
    switch (key) {
    case Qt::Key_Left:
        from = {1, 0};
        break;
    case Qt::Key_Up:
        from = {0, 1};
        break;
    case Qt::Key_Right:
        to = {1, 0};
        break;
    case Qt::Key_Down:
        to = {0, 1};
        break;
    default:
        return false;
    }
    const POINT d = Difference(from, to);
    if (!m_pDoc || SelectedCount() == 0 || (d.x == 0 && d.y == 0))
        return true;
    BeginChange(u"Mover");
    MoveSelected(d);
    EndChange();
    return true;
}

void CKelvoryView::keyPressEvent(QKeyEvent* event) {
    if (OnArrowKey(event->key()))
        return;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        OnCommand(ID_DELETE);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CKelvoryView::wheelEvent(QWheelEvent* event) {
    SetZoom(event->angleDelta().y() > 0 ? m_fZoom * kZoomStep : m_fZoom / kZoomStep);
    event->accept();
}

void CKelvoryView::UpdateCursor(QPoint client) {
    int handle = -1;
    if (!HitHandle(client, handle)) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    static constexpr Qt::CursorShape kShapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeHorCursor,   Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
    viewport()->setCursor(kShapes[handle]);
}

void CKelvoryView::ZoomToFit() {
    const CCanvas* canvas = CurrentCanvas();
    const QSize client = viewport()->size();
    if (!canvas || canvas->m_nWidth <= 0 || canvas->m_nHeight <= 0 || client.isEmpty())
        return;
    const MetricMapping map(viewport()->logicalDpiX(), viewport()->logicalDpiY());
    const double zx = static_cast<double>(map.LengthToLogical(client.width())) / canvas->m_nWidth;
    const double zy = static_cast<double>(map.LengthToLogical(client.height(), true)) / canvas->m_nHeight;
    SetZoom(static_cast<float>(std::min(zx, zy)));
}

CommandState CKelvoryView::QueryCommand(int id) const {
    const int selected = SelectedCount();
    auto kind = [&](int k) { return CommandState{true, m_pDoc && m_pDoc->GetCanvas(k), m_nCurrentKind == k}; };
    auto mode = [&](int m) { return CommandState{true, true, m_nDrawMode == m}; };
    switch (id) {
    case ID_VIEW_FRONT:
        return kind(0);
    case ID_VIEW_BACK:
        return kind(1);
    case ID_VIEW_INLAY:
        return kind(2);
    case ID_VIEW_DISC:
        return kind(3);
    case ID_MODE_SELECT:
        return mode(0);
    case ID_MODE_RECT:
        return mode(1);
    case ID_MODE_TEXT:
        return mode(2);
    case ID_MODE_IMAGE:
        return mode(3);
    case ID_DELETE:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        return {true, selected > 0, false};
    case ID_EDIT_PASTE:
        return {true, m_pDoc && m_pDoc->HasClipboard(), false};
    case ID_TO_FRONT:
    case ID_FORWARD:
    case ID_BACKWARD:
    case ID_TO_BACK:
        return {true, selected == 1, false};
    case ID_EDIT_UNDO:
        return {true, m_pDoc && m_pDoc->CanUndo(), false};
    case ID_EDIT_REDO:
        return {true, m_pDoc && m_pDoc->CanRedo(), false};
    case ID_PEN_COLOR:
    case ID_FILL_COLOR:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ZOOM_FIT:
    case ID_SELECT_ALL:
    case ID_PROPERTIES:
        return {true, true, false};
    default:
        return {};
    }
}

bool CKelvoryView::OnCommand(int id) {
    const CommandState state = QueryCommand(id);
    if (!state.known || !state.enabled)
        return false;
    auto arrange = [this](int step) {
        BeginChange(u"Organizar");
        m_pDoc->ArrangeSelected(m_nCurrentKind, step);
        EndChange();
    };
    switch (id) {
    case ID_VIEW_FRONT:
        SetCurrentKind(0);
        break;
    case ID_VIEW_BACK:
        SetCurrentKind(1);
        break;
    case ID_VIEW_INLAY:
        SetCurrentKind(2);
        break;
    case ID_VIEW_DISC:
        SetCurrentKind(3);
        break;
    case ID_MODE_SELECT:
        m_nDrawMode = 0;
        break;
    case ID_MODE_RECT:
        m_nDrawMode = 1;
        break;
    case ID_MODE_TEXT:
        m_nDrawMode = 2;
        break;
    case ID_MODE_IMAGE:
        m_nDrawMode = 3;
        break;
    case ID_PEN_COLOR:
        if (m_pDialogs)
            m_pDialogs->ChooseColour(m_crPen);
        break;
    case ID_FILL_COLOR:
        if (m_pDialogs)
            m_pDialogs->ChooseColour(m_crFill);
        break;
    case ID_ZOOM_IN:
        SetZoom(m_fZoom * kZoomStep);
        break;
    case ID_ZOOM_OUT:
        SetZoom(m_fZoom / kZoomStep);
        break;
    case ID_ZOOM_FIT:
        ZoomToFit();
        break;
    case ID_DELETE:
        BeginChange(u"Eliminar");
        m_pDoc->DeleteSelected(m_nCurrentKind);
        EndChange();
        break;
    case ID_EDIT_CUT:
        BeginChange(u"Cortar");
        m_pDoc->CopySelected(m_nCurrentKind);
        m_pDoc->DeleteSelected(m_nCurrentKind);
        EndChange();
        break;
    case ID_EDIT_COPY:
        m_pDoc->CopySelected(m_nCurrentKind);
        break;
    case ID_EDIT_PASTE:
        BeginChange(u"Pegar");
        m_pDoc->PasteObjects(m_nCurrentKind);
        EndChange();
        break;
    case ID_TO_FRONT:
        arrange(2);
        break;
    case ID_FORWARD:
        arrange(1);
        break;
    case ID_BACKWARD:
        arrange(-1);
        break;
    case ID_TO_BACK:
        arrange(-2);
        break;
    case ID_SELECT_ALL:
        m_pDoc->SelectAll(m_nCurrentKind, true);
        viewport()->update();
        break;
    case ID_PROPERTIES:
        OnProperties(m_ptPointer);
        break;
    case ID_EDIT_UNDO:
        m_pDoc->Undo();
        OnUpdate();
        break;
    case ID_EDIT_REDO:
        m_pDoc->Redo();
        OnUpdate();
        break;
    default:
        return false;
    }
    return true;
}
