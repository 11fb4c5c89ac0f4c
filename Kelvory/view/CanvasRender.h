// One canvas of a document drawn into a picture of exactly its zoomed size, as the view draws
// it but without the background picture (the render command and the tests).
#pragma once

#include <QImage>

class CKelvoryDoc;

namespace kelvory {

// A null image when the document has no canvas of that kind or the picture would be empty or
// too large.
QImage RenderCanvas(const CKelvoryDoc& doc, int kind, float zoom, double dpi);

} // namespace kelvory
