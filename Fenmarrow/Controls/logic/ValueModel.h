// The value model the knob and the slider share: an integer position in a range, its fraction of
// travel (linear or logarithmic), its text with decimal scaling, a unit and infinity ends, and
// the parsing of an edited text.
#pragma once

#include <string>
#include <vector>

struct ValueModel {
    long position = 0, min = 0, max = 100;
    short exponent = 0;
    std::string unitName; // UTF-8
    bool minIsInfinity = false, maxIsInfinity = false, logarithmic = false;
    bool showContextMenuButton = false;

    // The fraction of travel of p; 0 where the mapping is undefined (Max equal to Min, or a
    // logarithmic range with Min of 0 or ends of opposite signs).
    float Fraction(long p) const;
    // The position for a fraction, truncated toward zero; Min where the mapping is undefined.
    long PositionFor(float f) const;
    bool MappingDefined() const;

    std::string Text(long p, bool withUnit) const;
    long ParseText(const std::string& text) const;
    long Clamped(long p) const { return p < min ? min : (p > max ? max : p); }
};

// The slider's ruler: major ticks at Min, at Max and at 0 when it lies strictly inside, minor ticks
// at Min + (Max - Min) * i / ticks for i = 1 ... ticks - 1 (integer arithmetic).
struct RulerTickValues {
    std::vector<long> major, minor;
};
RulerTickValues SliderRulerTicks(const ValueModel& m, int rulerTicks);

enum class ControlKey { Enter, Escape, Space, Delete, Insert, Left, Right, Up, Down, PageUp, PageDown, Home, End };

// Keys, wheel and the edit box of a knob or slider, without a window. The host gives callbacks
// for what the control does in reply.
class ValueInput {
public:
    struct Sink {
        virtual ~Sink() = default;
        virtual void PositionChanged(long position) = 0;
        virtual void Redraw() = 0;
        virtual void OpenEdit(const std::string& text) = 0;
        virtual std::string EditText() = 0; // at most 49 characters are used
        virtual void CloseEdit() = 0;
    };
    ValueInput(ValueModel& model, Sink& sink) : m_model(model), m_sink(sink) {}

    bool Editing() const { return m_editing; }
    // True when the key was handled.
    bool Key(ControlKey key);
    void Wheel(int delta);
    void OpenEdit();
    void CommitEdit();
    void CancelEdit();
    // A drag computed a new position: fires only when it differs.
    void DragTo(long position);

private:
    ValueModel& m_model;
    Sink& m_sink;
    bool m_editing = false;
};
