// CKelvoryView: the cover program's view. Shows one canvas of the document at a time, zoomed,
// over the background picture, with its objects, guides, the selection marks of selected
// objects and the rubber band of a drag. Every paint is drawn off-screen and copied in one
// block. The mouse and keyboard editing lives in the editing half of the view.
#pragma once

#include "AlphaBitmap.h"
#include "MetricMapping.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DrawSelectionMarks(const CBaseObject& object, QPainter& p) const;

    CKelvoryDoc* m_pDoc = nullptr;
    float m_fZoom = 1.0f;
    CAlphaBitmap m_background;
};
