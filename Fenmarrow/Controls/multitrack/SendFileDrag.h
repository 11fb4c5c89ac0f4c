// Delivers the file-path drag to the widget under a screen point, synchronously: the hosted
// control there answers when it takes dragged paths (the multitrack view), anything else 0.
#pragma once

#include "multitrack/FileDrag.h"

#include <QPoint>

namespace controls {

long SendFileDrag(const QPoint& globalPos, unsigned wParam, const FileDragBlock& block);

} // namespace controls
