// The scroll bars of the multitrack view and their mapping to the platform's scroll codes.
#include "classes/ScrollBarPair.h"

#include <algorithm>
#include <climits>

namespace controls {

using namespace multitrack;

int ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}

void ApplyScrollInfo(QScrollBar& bar, const ScrollInfo& info) {
    auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    const int min = clamp(info.min);
    const int max = std::max(min, clamp(info.max - info.page + 1));
    const bool blocked = bar.blockSignals(true);
    bar.setRange(min, max);
    bar.setPageStep(std::max(1, clamp(info.page)));
    bar.setSingleStep(1);
    bar.setSliderPosition(std::clamp(clamp(info.pos), min, max));
    bar.setValue(bar.sliderPosition());
    bar.setEnabled(max > min); // the platform's DISABLENOSCROLL
    bar.blockSignals(blocked);
}

ScrollBarPair::~ScrollBarPair() {
    delete m_h.data();
    delete m_v.data();
}

void ScrollBarPair::Attach(QWidget* window, Handler horizontal, Handler vertical) {
    if (window == m_window)
        return;
    delete m_h.data();
    delete m_v.data();
    m_window = window;
    if (!window)
        return;
    m_h = new QScrollBar(Qt::Horizontal, window);
    m_v = new QScrollBar(Qt::Vertical, window);
    m_h->setObjectName(QStringLiteral("scrollbar-100"));
    m_v->setObjectName(QStringLiteral("scrollbar-101"));
    for (auto [bar, handler] : {std::pair{m_h.data(), horizontal}, std::pair{m_v.data(), vertical}}) {
        bar->setFocusPolicy(Qt::NoFocus);
        QScrollBar* b = bar;
        // The action runs the view's arithmetic, which puts the bar where the view ends up before Qt
        // applies its own step.
        QObject::connect(b, &QAbstractSlider::actionTriggered, b, [this, b, handler](int action) {
            const int code = ScrollCodeOf(action);
            if (code < 0 || m_showing)
                return;
            handler(code, b->sliderPosition());
        });
        QObject::connect(b, &QAbstractSlider::sliderReleased, b, [this, b, handler] {
            if (!m_showing)
                handler(SB_ENDSCROLL, b->sliderPosition());
        });
        bar->show();
    }
}

void ScrollBarPair::Place(const Area& a) {
    if (m_h)
        m_h->setGeometry(a.left, a.bottom, a.right - a.left, kScrollBarWidth);
    if (m_v)
        m_v->setGeometry(a.right, a.top, kScrollBarWidth, a.bottom - a.top);
}

void ScrollBarPair::Show(const ScrollInfo& horizontal, const ScrollInfo& vertical) {
    m_showing = true;
    if (m_h)
        ApplyScrollInfo(*m_h, horizontal);
    if (m_v)
        ApplyScrollInfo(*m_v, vertical);
    m_showing = false;
}

} // namespace controls
