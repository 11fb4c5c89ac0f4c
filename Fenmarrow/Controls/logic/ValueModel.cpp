// Knob and slider value model: mapping, value text and its parsing, key, wheel and edit rules.
#include "ValueModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool ValueModel::MappingDefined() const {
    if (max == min)
        return false;
    if (logarithmic)
        return min != 0 && max != 0 && (min > 0) == (max > 0);
    return true;
}

float ValueModel::Fraction(long p) const {
    if (!MappingDefined())
        return 0.0f;
    if (logarithmic) {
        double r = double(p) / double(min);
        if (r <= 0)
            return 0.0f;
        return float(std::log(r) / std::log(double(max) / double(min)));
    }
    return float((double(p) - double(min)) / (double(max) - double(min)));
}

long ValueModel::PositionFor(float f) const {
    if (!MappingDefined())
        return min;
    double v = logarithmic ? double(min) * std::pow(double(max) / double(min), double(f))
                           : double(min) + double(f) * (double(max) - double(min));
    v = std::trunc(v);
    if (v > 2147483647.0)
        return 2147483647L;
    if (v < -2147483648.0)
        return -2147483647L - 1;
    return long(v);
}

std::string ValueModel::Text(long p, bool withUnit) const {
    if (p == min && minIsInfinity)
        return "-oo";
    if (p == max && maxIsInfinity)
        return "oo";
    char buf[64];
    if (exponent < 0) {
        int n = -exponent;
        if (p == 0) {
            buf[0] = '0', buf[1] = 0;
        } else {
            std::snprintf(buf, sizeof buf, "%.*f", n, double(p) / std::pow(10.0, n));
        }
    } else {
        long long v = p;
        for (int i = 0; i < exponent && v < (1LL << 53) && v > -(1LL << 53); ++i)
            v *= 10;
        std::snprintf(buf, sizeof buf, "%lld", v);
    }
    std::string text = buf;
    if (withUnit && !unitName.empty())
        text += " " + unitName;
    return text;
}

long ValueModel::ParseText(const std::string& text) const {
    if (text == "-oo" && minIsInfinity)
        return min;
    if (text == "oo" && maxIsInfinity)
        return max;
    if (exponent < 0) {
        double v = std::strtod(text.c_str(), nullptr) * std::pow(10.0, -exponent);
        if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
            return v < 0 ? -2147483647L - 1 : 2147483647L;
        return long(std::trunc(v));
    }
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    for (int i = 0; i < exponent && v != 0; ++i)
        v /= 10;
    if (v > 2147483647LL)
        return 2147483647L;
    if (v < -2147483648LL)
        return -2147483647L - 1;
    return long(v);
}

bool ValueInput::Key(ControlKey key) {
    long p = m_model.position;
    if (m_editing) {
        if (key == ControlKey::Enter)
            CommitEdit();
        else if (key == ControlKey::Escape)
            CancelEdit();
        else
            return false;
        p = m_model.position;
    } else {
        switch (key) {
        case ControlKey::Space:
            OpenEdit();
            break;
        case ControlKey::PageUp:
            p += 10;
            break;
        case ControlKey::PageDown:
            p -= 10;
            break;
        case ControlKey::Left:
        case ControlKey::Down:
            p -= 1;
            break;
        case ControlKey::Up:
        case ControlKey::Right:
            p += 1;
            break;
        default:
            return false;
        }
    }
    m_model.position = m_model.Clamped(p);
    m_sink.PositionChanged(m_model.position);
    m_sink.Redraw();
    return true;
}

void ValueInput::Wheel(int delta) {
    long long p = (long long)m_model.position + delta / 120;
    m_model.position = p < m_model.min ? m_model.min : (p > m_model.max ? m_model.max : long(p));
    m_sink.PositionChanged(m_model.position);
    m_sink.Redraw();
}

void ValueInput::OpenEdit() {
    if (m_editing)
        return;
    m_sink.OpenEdit(m_model.Text(m_model.position, false));
    m_editing = true;
}

void ValueInput::CommitEdit() {
    if (!m_editing)
        return;
    std::string text = m_sink.EditText().substr(0, 49);
    m_model.position = m_model.ParseText(text);
    m_sink.PositionChanged(m_model.position);
    m_sink.CloseEdit();
    m_editing = false;
}

void ValueInput::CancelEdit() {
    if (!m_editing)
        return;
    m_sink.CloseEdit();
    m_editing = false;
}

void ValueInput::DragTo(long position) {
    if (position == m_model.position)
        return;
    m_model.position = position;
    m_sink.PositionChanged(position);
    m_sink.Redraw();
}

RulerTickValues SliderRulerTicks(const ValueModel& m, int rulerTicks) {
    RulerTickValues t;
    t.major = {m.min, m.max};
    if (m.min < 0 && 0 < m.max)
        t.major.push_back(0);
    for (int i = 1; i < rulerTicks; ++i)
        t.minor.push_back(long(m.min + (long long)(m.max - m.min) * i / rulerTicks));
    return t;
}
