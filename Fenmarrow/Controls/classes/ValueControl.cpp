// Knob and slider input: keys, wheel, mouse drags and the inline edit box.
#include "ValueControl.h"

#include "ControlPaint.h"

namespace controls {

CValueControl::CValueControl(const ax::ClassDesc& desc)
    : CControl(desc), m_font(ArialFont(14)), m_input(m_value, *this) {}

namespace {
bool ToControlKey(ax::Key key, ControlKey& out) {
    switch (key) {
    case ax::Key::Enter:
        out = ControlKey::Enter;
        return true;
    case ax::Key::Escape:
        out = ControlKey::Escape;
        return true;
    case ax::Key::Space:
        out = ControlKey::Space;
        return true;
    case ax::Key::Left:
        out = ControlKey::Left;
        return true;
    case ax::Key::Right:
        out = ControlKey::Right;
        return true;
    case ax::Key::Up:
        out = ControlKey::Up;
        return true;
    case ax::Key::Down:
        out = ControlKey::Down;
        return true;
    case ax::Key::PageUp:
        out = ControlKey::PageUp;
        return true;
    case ax::Key::PageDown:
        out = ControlKey::PageDown;
        return true;
    default:
        return false;
    }
}
} // namespace

bool CValueControl::KeyDown(ax::Key key, unsigned) {
    ControlKey k;
    return ToControlKey(key, k) && m_input.Key(k);
}

void CValueControl::Wheel(int delta) {
    m_input.Wheel(delta);
}

void CValueControl::Focus(bool gained) {
    m_bFocus = gained;
    RequestRedraw();
}

void CValueControl::Mouse(const ax::MouseEvent& e) {
    switch (e.action) {
    case ax::MouseAction::LeftDown: {
        if (m_input.Editing()) {
            m_input.CancelEdit();
        } else {
            const ui::Rect& b = m_rcValueText;
            if (e.at.x > b.left && e.at.x < b.right && e.at.y > b.top && e.at.y < b.bottom) {
                m_input.OpenEdit();
                return;
            }
        }
        if (Host()) {
            Host()->TakeFocus();
            Host()->SetCapture(true);
        }
        m_bDragging = true;
        long p = 0;
        if (PositionAt(e.at, p))
            m_input.DragTo(p);
        break;
    }
    case ax::MouseAction::Move: {
        long p = 0;
        if (m_bDragging && PositionAt(e.at, p))
            m_input.DragTo(p);
        break;
    }
    case ax::MouseAction::LeftUp:
        if (Host())
            Host()->SetCapture(false);
        m_bDragging = false;
        break;
    default:
        break;
    }
}

void CValueControl::PositionChanged(long position) {
    Fire(kPositionChanged, {core::Variant(LONG(position))});
}

void CValueControl::OpenEdit(const std::string& text) {
    if (Host())
        Host()->OpenEdit(kEditId, m_rcValueText, text, 14);
}

std::string CValueControl::EditText() {
    return Host() ? Host()->EditText() : std::string();
}

void CValueControl::CloseEdit() {
    if (Host())
        Host()->CloseEdit();
}

std::vector<ax::EventMember> ValueEvents() {
    using ax::VarType;
    return {
        {"PositionChanged", 1, {{"nPosition", VarType::I4}}, "Position was changed"},
        {"ButtonUp", 2, {{"nPosition", VarType::I4}}, "Mouse button released"},
        {"ContextMenuClicked", 3, {{"XPos", VarType::I2}, {"YPos", VarType::I2}}, "Context menu should be displayed"},
    };
}

} // namespace controls
