// CSection: a half-open time interval [begin, end) on the 100-ns time axis. No invariant is kept:
// begin may exceed end until Normalize. Clip records, the timeline and the multitrack view hold
// these by value.
#pragma once

#include "core/Types.h"

class CSection {
public:
    CSection() = default;
    CSection(LONGLONG b, LONGLONG e) : begin(b), end(e) {}
    CSection(const CSection&) = default;
    CSection& operator=(const CSection&) = default;
    virtual ~CSection() = default;

    // end - begin; negative when begin > end.
    LONGLONG GetLength() const;
    // Moves this interval into range, keeping its length where it fits; becomes range otherwise.
    void FitInto(CSection range);
    // Swaps begin and end when begin > end.
    void Normalize();
    bool IsDifferent(const CSection& other) const;
    // begin <= t < end.
    bool Contains(LONGLONG t) const;

    LONGLONG begin = 0;
    LONGLONG end = 0;
};
