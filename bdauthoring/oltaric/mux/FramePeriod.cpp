// FramePeriod: the rate table and the exact field stamping.
#include "FramePeriod.h"

namespace oltaric {

FramePeriod FramePeriod::FromRateCode(int code) {
    switch (code) {
    case 1: return {24000, 1001};
    case 2: return {24, 1};
    case 3: return {25, 1};
    case 4: return {30000, 1001};
    case 6: return {50, 1};
    case 7: return {60000, 1001};
    default: return {};
    }
}

std::int64_t FramePeriod::FieldTicks(std::int64_t fields) const {
    if (!Valid())
        return 0;
    // floor for negative counts too, so stamps stay monotonic across the origin
    std::int64_t n = fields * 90000 * std::int64_t(den_);
    std::int64_t d = 2 * std::int64_t(num_);
    std::int64_t q = n / d;
    if ((n % d != 0) && (n < 0))
        --q;
    return q;
}

} // namespace oltaric
