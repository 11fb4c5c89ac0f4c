// CTimeString: a position in host units as display text in one of six modes (clock time,
// minutes, bars and beats, 25 fps time code, grouped raw units, milliseconds), parsing of the
// clock mode, stepping one field of an edited clock time, and the tick steps a ruler chooses from.
// Compiled into the controls library and into the editing program alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTimeString {
public:
    // One candidate tick step: base x multiplier x 10^exponent.
    struct TickStep {
        int64_t exponent = 0;
        int64_t multiplier = 1;
    };

    CTimeString() = default;
    explicit CTimeString(std::string text) : m_text(std::move(text)) {}
    virtual ~CTimeString() = default;

    void SetFormat(int mode, int64_t unitsPerSec, int64_t beatsPerBar, int64_t unitsPerBeat);
    void CopySettings(const CTimeString& other);

    // Writes the text of the position; an unknown mode, or settings that would divide by zero
    // (units per second, per beat or beats per bar of 0 or less where the mode needs them), leave
    // the text unchanged.
    void Format(int64_t position);
    // Clock mode only: the text read back as a position; 0 for other modes or text without the
    // ":" separators. Fields too long for 64 bits read as the largest value.
    int64_t Parse() const;
    // Clock mode only: adds delta to the field under the caret (hours, minutes, seconds,
    // milliseconds), never below 0, and formats the result.
    void StepField(int caret, int64_t delta);
    // The candidate steps of the current mode, smallest first; the base unit is returned.
    int64_t GetTickSteps(std::vector<TickStep>& steps) const;
    static double StepValue(int64_t base, const TickStep& step);

    static void PadRight(std::string& s, std::size_t minimumLength);

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    operator const std::string&() const { return m_text; }

    int Mode() const { return m_nMode; }
    int64_t UnitsPerSec() const { return m_nUnitsPerSec; }

private:
    std::string m_text;
    int64_t m_nBeatsPerBar = 0;
    int64_t m_nUnitsPerBeat = 0;
    int m_nMode = 0;
    int64_t m_nUnitsPerSec = 0;
};
