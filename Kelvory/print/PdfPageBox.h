// Qt's PDF writer rounds a page's size to whole points (A4 becomes 595 x 842 pt instead of
// 595.28 x 841.89). RestoreExactPageBox rewrites the page boxes of a PDF just written with the
// paper's exact size where the numbers have the same length, so no offset of the file moves.
#pragma once

#include <QSizeF>

#include <string>

namespace kelvory {

// exactPoints: the page's width and height in points as the paper defines them. True when the
// file was rewritten or needed nothing; false when it could not be read or written.
bool RestoreExactPageBox(const std::string& path, QSizeF exactPoints);

} // namespace kelvory
