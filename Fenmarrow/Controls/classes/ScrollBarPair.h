// The multitrack view's two scroll bars as child widgets of its window: each shows a SCROLLINFO
// (range, page, position) as the platform does (Qt's maximum is the platform's maximum less the
// page plus one; an empty range leaves the bar disabled), and turns the user's actions into the
// platform's SB_* codes for the view's own arithmetic before Qt moves anything.
#pragma once

#include "multitrack/MultitrackView.h"

#include <QPointer>
#include <QScrollBar>

#include <functional>

namespace controls {

class ScrollBarPair {
public:
    using Handler = std::function<void(int code, long long position)>;

    ~ScrollBarPair();
    // Creates the bars in the window (again after a change of window); null drops them.
    void Attach(QWidget* window, Handler horizontal, Handler vertical);
    // Horizontal bar along the bottom of the track area, vertical bar down its right.
    void Place(const multitrack::Area& area);
    void Show(const multitrack::ScrollInfo& horizontal, const multitrack::ScrollInfo& vertical);
    QScrollBar* Horizontal() const { return m_h.data(); }
    QScrollBar* Vertical() const { return m_v.data(); }

private:
    QPointer<QScrollBar> m_h, m_v;
    QWidget* m_window = nullptr;
    bool m_showing = false;
};

// The SB_* code of a slider action (-1 for none).
int ScrollCodeOf(int sliderAction);
// Qt's range of a SCROLLINFO: [min, max - page + 1], never below min.
void ApplyScrollInfo(QScrollBar& bar, const multitrack::ScrollInfo& info);

} // namespace controls
