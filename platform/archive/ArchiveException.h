// CArchiveException: what a loading or storing archive throws when the data cannot be read or
// written (short data, unknown or unsuitable class, bad index, a count or length out of bounds).
#pragma once

#include <stdexcept>
#include <string>

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        generic = 1,
        endOfFile = 2,
        badIndex = 3,
        badClass = 4,
        badSchema = 5,
        limit = 6,
    };

    CArchiveException(Cause cause, const std::string& detail);

    Cause m_cause;

    // A short English name of the cause ("end of file", "bad class", ...).
    static const char* CauseName(Cause cause);
};
