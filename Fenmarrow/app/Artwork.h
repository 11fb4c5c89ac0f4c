// The program's own pictures, drawn here so that they are made the same way on every build:
// the view's background (bitmaps 226-229), the toolbar strips (230 and 233 standard, 232 and 231
// transport, 16 and 32 pixels a button) and the program icon (128).
#pragma once
#include <QIcon>
#include <QPixmap>
#include <vector>

namespace fenmarrow {

QPixmap ArtBitmap(int id);
QIcon ProgramIcon();
// One button's picture of a toolbar strip (the strip's buttons in order, separators left out).
QPixmap ToolbarButton(int stripId, int index);
// The command identifiers of the strip's buttons, in order (0 marks a separator).
const std::vector<int>& ToolbarCommands(int toolbarId);

} // namespace fenmarrow
