// CTransportWnd: the transport bar, a hidden child window "Transport" (id 100) of the view:
// play/pause, stop and full screen in 64 x 64 cells from the left, then the progress bar, which
// seeks through the callback when clicked. A clicked button sends its command to the main window.
// CToolbarBtn is one of its buttons; CTransportCallback is what the view offers it.
#pragma once

#include "AlphaBitmap.h"
#include "PlayerLayout.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

inline constexpr int ID_PLAY_PAUSE = 32778;
inline constexpr int ID_STOP = 32774;
inline constexpr int ID_FULL_SCREEN = 32779;

struct CToolbarBtn {
    int bitmap = 0;  // resource id of the glyph shown
    int command = 0; // command id sent when clicked
    int hover = 0;
};

class CTransportCallback {
public:
    virtual ~CTransportCallback() = default;
    virtual void Seek(float seconds) = 0;
};

class CTransportWnd final : public QWidget {
public:
    static constexpr int kId = 100;

    explicit CTransportWnd(QWidget* parent);

    // Where a clicked button's command goes (the main window's command routing).
    void SetCommandTarget(std::function<void(int)> target) { m_sendCommand = std::move(target); }
    void SetCallback(CTransportCallback* callback) { m_pCallback = callback; }
    // The glyph of every button whose command is the play/pause command; repaints the bar.
    void SetPlayButtonImage(int bitmap);
    void SetPosition(float seconds) { m_position = seconds; }
    void SetDuration(float seconds) { m_duration = seconds; }
    float Position() const { return m_position; }
    float Duration() const { return m_duration; }

    const std::vector<std::unique_ptr<CToolbarBtn>>& Buttons() const { return m_buttons; }
    ui::Rect ProgressRectangle() const { return drennet::ProgressRect(int(m_buttons.size()), width(), height()); }
    // Hover flags by hit test of a point in bar coordinates; true when one changed (repainted).
    bool OnMouseMove(QPoint point);
    // A left click at a point in bar coordinates.
    void OnLButtonDown(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const CAlphaBitmap& Bitmap(int id);

    std::vector<std::unique_ptr<CToolbarBtn>> m_buttons;
    ui::Rect m_progress;
    float m_duration = 1.0f;
    float m_position = 0.0f;
    CTransportCallback* m_pCallback = nullptr;
    std::function<void(int)> m_sendCommand;
    std::map<int, CAlphaBitmap> m_bitmaps;
    CAlphaBitmap m_track, m_fill;
};
