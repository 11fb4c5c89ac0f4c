// The part the knob and the slider share: the value model, keys, wheel, the inline edit box
// (control id 100, through the site) and the PositionChanged event, plus their common
// description rows and map entries.
#pragma once

#include "activex/Control.h"
#include "logic/ValueModel.h"

#include <QFont>

namespace controls {

class CValueControl : public ax::CControl, protected ValueInput::Sink {
public:
    explicit CValueControl(const ax::ClassDesc& desc);

    ValueModel m_value;
    bool m_bFocus = false;
    bool m_bDragging = false;

    // IAxControl
    bool KeyDown(ax::Key key, unsigned modifiers) override;
    void Wheel(int delta) override;
    void Focus(bool gained) override;
    void Mouse(const ax::MouseEvent& e) override;
    bool WantsArrowKeys() const override { return true; }

    bool Editing() const { return m_input.Editing(); }

    static constexpr int kEditId = 100;
    static constexpr DISPID kPositionChanged = 1;

protected:
    // The position a drag to the point gives; none when the point gives no position.
    virtual bool PositionAt(ui::Point at, long& position) = 0;
    ui::Rect m_rcValueText; // computed at every paint

    // ValueInput::Sink
    void PositionChanged(long position) override;
    void Redraw() override { RequestRedraw(); }
    void OpenEdit(const std::string& text) override;
    std::string EditText() override;
    void CloseEdit() override;

    QFont m_font;

private:
    ValueInput m_input;
};

// The value events (both controls declare the same three).
std::vector<ax::EventMember> ValueEvents();

// The value model's members, for the description rows of both controls.
namespace value {
inline std::string& Unit(CValueControl& c) { return c.m_value.unitName; }
inline short& Exponent(CValueControl& c) { return c.m_value.exponent; }
inline long& Max(CValueControl& c) { return c.m_value.max; }
inline long& Min(CValueControl& c) { return c.m_value.min; }
inline long& Position(CValueControl& c) { return c.m_value.position; }
inline bool& ShowMenu(CValueControl& c) { return c.m_value.showContextMenuButton; }
inline bool& MaxInf(CValueControl& c) { return c.m_value.maxIsInfinity; }
inline bool& MinInf(CValueControl& c) { return c.m_value.minIsInfinity; }
inline bool& Log(CValueControl& c) { return c.m_value.logarithmic; }
} // namespace value

} // namespace controls
