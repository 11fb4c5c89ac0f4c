// Fonts of the controls.
#include "ControlPaint.h"

namespace controls {

QFont ArialFont(int height, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // Liberation Sans: 2048 units per em, ascent plus descent 2288 units.
    f.setPixelSize(height * 2048 / 2288 > 0 ? height * 2048 / 2288 : 1);
    f.setBold(bold);
    return f;
}

} // namespace controls
