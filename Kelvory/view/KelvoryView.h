// CKelvoryView: the cover program's view. Shows one canvas of the document at a time, zoomed,
// over the background picture, with its objects, guides, the selection marks of selected
// objects and the rubber band of a drag. Every paint is drawn off-screen and copied in one
// block. The mouse and keyboard editing lives in the editing half of the view.
#pragma once

#include "AlphaBitmap.h"
#include "MetricMapping.h"
#include "ViewCommands.h"
#include "ViewDialogs.h"
#include "core/Types.h"

#include <QAbstractScrollArea>

class CBaseObject;
class CCanvas;
class CKelvoryDoc;

class CKelvoryView : public QAbstractScrollArea {
public:
    explicit CKelvoryView(QWidget* parent = nullptr);

    void SetDocument(CKelvoryDoc* doc);
    CKelvoryDoc* GetDocument() const { return m_pDoc; }

    // The state the editing half works on.
    int m_nCurrentKind = 3; // 4: the document has no canvas to show
    int m_nDrawMode = 0;    // 0 select, 1 rectangle, 2 text, 3 image
    std::int32_t m_crFill = 0x00FFFFFF;
    std::int32_t m_crPen = 0;
    QPoint m_ptBandStart, m_ptBandEnd; // client pixels
    QPoint m_ptLast;
    int m_nDragMode = 0; // 0 none, 1 rubber band, 2 moving, 3 resizing
    int m_nHandle = 0;
    CBaseObject* m_pResized = nullptr;
    bool m_bFirstMove = false;

    float Zoom() const { return m_fZoom; }
    // Clamped to the view's zoom range; then UpdateScrollSizes.
    void SetZoom(float zoom);
    void SetCurrentKind(int kind);
    CCanvas* CurrentCanvas() const;

    // The mapping of the off-screen picture: 0.01 mm, y upward, shifted by the scroll position.
    kelvory::MetricMapping Mapping() const;

    // Paints the whole client area into `target` through an off-screen picture.
    void OnDraw(QPainter& target);
    // Background, canvas area, objects, guides, selection marks and rubber band.
    virtual void DrawCanvas(QPainter& p);
    void UpdateScrollSizes();
    // After open, new, undo and redo: keeps the current kind if the document has that canvas,
    // else the lowest kind that exists (4 for none).
    void OnUpdate();

    // The editing half (KelvoryViewEdit.cpp).
    void SetDialogs(kelvory::IViewDialogs* dialogs) { m_pDialogs = dialogs; }
    // Whether the view handles a command, and whether it is enabled and checked now.
    kelvory::CommandState QueryCommand(int id) const;
    // Runs a command of the view's table; false when it is unknown or disabled.
    bool OnCommand(int id);
    // A client pixel in canvas coordinates (0.01 mm, y upward, zoom undone, truncated).
    POINT ClientToCanvas(QPoint client) const;
    // The front-most object of the current canvas whose normalised rectangle holds the point.
    CBaseObject* HitObject(POINT at) const;
    int SelectedCount() const;
    // Properties of the object under a client point (double click, or the command at the
    // pointer's last position over the view).
    void OnProperties(QPoint client);
    void ZoomToFit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DrawSelectionMarks(const CBaseObject& object, QPainter& p) const;
    // The handle square of a selected object under a client point: the object and handle, or
    // null.
    CBaseObject* HitHandle(QPoint client, int& handle) const;
    // The band corner on release: device to logical at origin 0, plus the scroll in logical
    // units, zoom undone.
    POINT BandPointToCanvas(QPoint client) const;
    POINT Difference(QPoint from, QPoint to) const;
    void MoveSelected(POINT delta);
    // A change of the document: the undo snapshot with the redo list cleared.
    void BeginChange(const char16_t* description);
    void EndChange();
    void SelectOnly(CBaseObject* object);
    void OnButtonUp();
    void AddRectangle(const RECT& r);
    void AddText(const RECT& r);
    void AddImage(const RECT& r);
    void UpdateCursor(QPoint client);
    bool OnArrowKey(int key);

    kelvory::IViewDialogs* m_pDialogs = nullptr;
    QPoint m_ptPointer; // the pointer's last position over the view

    CKelvoryDoc* m_pDoc = nullptr;
    float m_fZoom = 1.0f;
    CAlphaBitmap m_background;
};
