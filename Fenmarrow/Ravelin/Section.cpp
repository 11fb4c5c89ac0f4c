// Length, fitting, normalising and containment of time intervals.
#include "Ravelin/Section.h"

#include <utility>

namespace {
// Two's-complement wrap-around instead of signed overflow, so extreme values give the same
// results as plain 64-bit machine arithmetic without undefined behaviour.
LONGLONG WrapSub(LONGLONG a, LONGLONG b) {
    return LONGLONG(ULONGLONG(a) - ULONGLONG(b));
}
LONGLONG WrapAdd(LONGLONG a, LONGLONG b) {
    return LONGLONG(ULONGLONG(a) + ULONGLONG(b));
}
} // namespace

LONGLONG CSection::GetLength() const {
    return WrapSub(end, begin);
}

void CSection::FitInto(CSection range) {
    LONGLONG length = GetLength();
    if (range.GetLength() <= length) {
        begin = range.begin;
        end = range.end;
    } else if (end > range.end) {
        end = range.end;
        begin = WrapSub(range.end, length);
    } else if (begin < range.begin) {
        begin = range.begin;
        end = WrapAdd(range.begin, length);
    }
}

void CSection::Normalize() {
    if (begin > end)
        std::swap(begin, end);
}

bool CSection::IsDifferent(const CSection& other) const {
    return begin != other.begin || end != other.end;
}

bool CSection::Contains(LONGLONG t) const {
    return begin <= t && t < end;
}
