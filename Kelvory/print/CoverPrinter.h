// Printing a cover on one sheet: every canvas whose print flag is set, at its position in the
// paper record, with only its objects (clipped to the canvas, the ring on the disc). Later kinds
// are drawn over earlier ones. Also the checks of the paper setup dialog's warning line.
#pragma once

#include "PaperSettings.h"

#include <QRectF>
#include <QString>

#include <array>
#include <string>

class CKelvoryDoc;
class QPainter;
class QPrinter;

namespace kelvory {

// Draws the page on a painter whose origin is the printable area's top-left corner; dpi are
// the device's pixels per inch.
void PrintPage(const CKelvoryDoc& doc, const CPaperSettings& record, QPainter& p, double dpiX, double dpiY);

// Opens a painter on the printer and prints the page (one page); on a printer the page's origin
// is the corner of its printable area. False with a message when the printer cannot be started.
bool OnPrint(const CKelvoryDoc& doc, const CPaperSettings& record, QPrinter& printer, std::string& error);

// Sizes of the canvases by kind in 0.01 mm (zero where the document has none).
using CanvasSizes = std::array<QSizeF, 4>;
CanvasSizes CanvasSizesOf(const CKelvoryDoc& doc);
// The CD set's sizes, for a dialog opened without a document.
CanvasSizes CdCanvasSizes();

// Empty when every printed canvas lies inside the printable area (mm, from its top-left);
// otherwise the warning line naming the canvases that leave it.
QString LayoutWarning(const CPaperSettings& record, const CanvasSizes& sizes, QSizeF printableMm);

} // namespace kelvory
