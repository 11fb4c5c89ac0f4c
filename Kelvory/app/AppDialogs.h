// The view's dialogs in the program: the text and rectangle properties dialogs, the picture
// file dialog, the colour dialog and the context menu "Edición".
#pragma once

#include "ViewDialogs.h"

#include <functional>

class QMenu;
class QWidget;

namespace kelvory {

class CAppDialogs : public IViewDialogs {
public:
    CAppDialogs(QWidget* parent, QMenu* contextMenu) : m_parent(parent), m_context(contextMenu) {}
    bool EditText(CTextObj& text) override;
    bool EditRectangle(CRectangleObj& rect) override;
    bool ChooseImage(std::u16string& path) override;
    bool ChooseColour(std::int32_t& colour) override;
    void ShowContextMenu(QPoint global) override;

private:
    QWidget* m_parent;
    QMenu* m_context;
};

} // namespace kelvory
