// What the controls' painting shares: the common colours and the "Arial" fonts (Liberation Sans
// on this system) at the platform's cell heights.
#pragma once

#include <QColor>
#include <QFont>

namespace controls {

inline const QColor kBackground(16, 74, 168);
inline const QColor kLineColor(204, 225, 235);

// A font whose cell (ascent plus descent) is `height` pixels, as a positive font height asks.
QFont ArialFont(int height, bool bold = false);

} // namespace controls
