// CTimeString: formatting, parsing and stepping of positions, and the ruler's tick candidates.
#include "TimeString.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Products and quotients in 128 bits so that t * 1000 and h * 3600 * U cannot overflow; the
// quotients truncate toward zero as 64-bit division does.
using wide = __int128;

int64_t Clamp64(wide v) {
    if (v > wide(INT64_MAX))
        return INT64_MAX;
    if (v < wide(INT64_MIN))
        return INT64_MIN;
    return int64_t(v);
}

// The standard decimal conversion of the leading digits; saturates instead of overflowing.
int64_t ReadField(const std::string& s) {
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    return int64_t(v);
}

std::string Printf(const char* format, auto... args) {
    char buf[96];
    int n = std::snprintf(buf, sizeof buf, format, args...);
    return n < 0 ? std::string() : std::string(buf, std::size_t(n) < sizeof buf ? std::size_t(n) : sizeof buf - 1);
}

} // namespace

void CTimeString::SetFormat(int mode, int64_t unitsPerSec, int64_t beatsPerBar, int64_t unitsPerBeat) {
    m_nMode = mode;
    m_nUnitsPerSec = unitsPerSec;
    m_nBeatsPerBar = beatsPerBar;
    m_nUnitsPerBeat = unitsPerBeat;
}

void CTimeString::CopySettings(const CTimeString& other) {
    SetFormat(other.m_nMode, other.m_nUnitsPerSec, other.m_nBeatsPerBar, other.m_nUnitsPerBeat);
}

void CTimeString::Format(int64_t position) {
    const wide t = position;
    const wide U = m_nUnitsPerSec;
    const bool perSecond = m_nMode == 0 || m_nMode == 1 || m_nMode == 3 || m_nMode == 5;
    if (perSecond && U <= 0)
        return;
    switch (m_nMode) {
    case 0:
    case 3: {
        int h = int(int64_t(t / (U * 3600)));
        int m = int(int64_t((t / (U * 60)) % 60));
        int s = int(int64_t((t / U) % 60));
        if (m_nMode == 0)
            m_text = Printf("%.2d:%.2d:%.2d:%.3d", h, m, s, int(int64_t((t * 1000 / U) % 1000)));
        else
            m_text = Printf("%.2d:%.2d:%.2d:%.2d", h, m, s, int(int64_t((t * 25 / U) % 25)));
        break;
    }
    case 1:
        m_text = Printf("%dm %.2ds:%.3d", int(int64_t(t / (U * 60))), int(int64_t((t / U) % 60)),
                        int(int64_t((t * 1000 / U) % 1000)));
        break;
    case 2: {
        const wide B = m_nBeatsPerBar;
        const wide P = m_nUnitsPerBeat;
        if (B <= 0 || P <= 0)
            return;
        m_text = Printf("%d:%.1d:%.3d", int(int64_t(t / (B * P) + 1)), int(int64_t((t / P) % B + 1)),
                        int(int64_t((t * 1000 / P) % 1000)));
        break;
    }
    case 4: {
        std::string digits = Printf("%" PRId64, position);
        // Group the digits only: a sign never counts as the character in front of a group.
        std::size_t lead = !digits.empty() && digits[0] == '-' ? 1 : 0;
        std::string grouped = digits.substr(0, lead);
        const std::size_t count = digits.size() - lead;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && (count - i) % 3 == 0)
                grouped += ' ';
            grouped += digits[lead + i];
        }
        m_text = grouped;
        break;
    }
    case 5:
        m_text = Printf("%" PRId64 " ms", Clamp64(t * 1000 / U));
        break;
    default:
        break;
    }
}

int64_t CTimeString::Parse() const {
    if (m_nMode != 0)
        return 0;
    std::string rest = m_text;
    int64_t fields[3] = {};
    for (int64_t& field : fields) {
        std::size_t colon = rest.find(':');
        if (colon == std::string::npos)
            return 0;
        std::string part = rest.substr(0, colon);
        rest.erase(0, colon + 1);
        PadRight(part, 2);
        field = ReadField(part);
    }
    PadRight(rest, 3);
    const wide U = m_nUnitsPerSec;
    wide ms = ReadField(rest);
    wide result = wide(fields[0]) * 3600 * U + wide(fields[1]) * 60 * U + wide(fields[2]) * U + (ms * U) / 1000;
    return Clamp64(result);
}

void CTimeString::StepField(int caret, int64_t delta) {
    if (m_nMode != 0)
        return;
    const wide U = m_nUnitsPerSec;
    wide position = Parse();
    if (caret < 3)
        position += wide(delta) * 3600 * U;
    else if (caret < 6)
        position += wide(delta) * 60 * U;
    else if (caret < 9)
        position += wide(delta) * U;
    else
        position += (wide(delta) * U) / 1000;
    if (position < 0)
        position = 0;
    Format(Clamp64(position));
}

int64_t CTimeString::GetTickSteps(std::vector<TickStep>& steps) const {
    steps.clear();
    auto add = [&](int64_t e, int64_t m) { steps.push_back({e, m}); };
    const int64_t B = m_nBeatsPerBar;
    switch (m_nMode) {
    case 0:
    case 1:
        for (auto [e, m] : {std::pair<int64_t, int64_t>{-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {1, 6}, {2, 6}, {2, 36}})
            add(e, m);
        return m_nUnitsPerSec;
    case 2:
        add(-3, 1), add(-2, 1), add(-1, 1), add(0, 1);
        add(0, B), add(0, 5 * B), add(1, B), add(1, 5 * B), add(2, B), add(2, 5 * B), add(3, B);
        return m_nUnitsPerBeat;
    case 3:
        for (auto [e, m] : {std::pair<int64_t, int64_t>{-2, 4}, {-1, 2}, {0, 1}, {1, 1}, {1, 6}, {2, 6}, {2, 36}})
            add(e, m);
        return m_nUnitsPerSec;
    case 4:
        add(0, 1);
        return 1;
    case 5:
        for (int64_t e = -3; e <= 0; ++e)
            add(e, 1), add(e, 2), add(e, 5);
        return m_nUnitsPerSec;
    default:
        return 0;
    }
}

double CTimeString::StepValue(int64_t base, const TickStep& step) {
    double v = double(base) * double(step.multiplier);
    for (int64_t i = 0; i < step.exponent; ++i)
        v *= 10;
    for (int64_t i = 0; i > step.exponent; --i)
        v /= 10;
    return v;
}

void CTimeString::PadRight(std::string& s, std::size_t minimumLength) {
    while (s.size() < minimumLength)
        s += '0';
}
