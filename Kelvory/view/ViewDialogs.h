// The dialogs the cover view opens while editing: the program passes its windows, the command
// line tool passes scripted answers. Each returns true for OK and writes the result only then.
#pragma once

#include <QPoint>
#include <cstdint>
#include <string>

class CRectangleObj;
class CTextObj;

namespace kelvory {

class IViewDialogs {
public:
    virtual ~IViewDialogs() = default;
    // The text properties dialog on `text`; writes into it on OK.
    virtual bool EditText(CTextObj& text) = 0;
    // The rectangle properties dialog on `rect`; writes into it on OK.
    virtual bool EditRectangle(CRectangleObj& rect) = 0;
    // The file-open dialog for pictures, starting at `path`.
    virtual bool ChooseImage(std::u16string& path) = 0;
    // The colour dialog starting at `colour` (a COLORREF).
    virtual bool ChooseColour(std::int32_t& colour) = 0;
    // The context menu at a global screen position.
    virtual void ShowContextMenu(QPoint) {}
};

// The filter of the picture dialog.
inline constexpr const char* kImageFilter =
    "Todos los archivos compatibles (*.bmp *.jpg *.png);;Archivos de mapa de bits (*.bmp);;"
    "Archivos JPEG (*.jpg);;Archivos PNG (*.png);;Todos los archivos (*)";

} // namespace kelvory
