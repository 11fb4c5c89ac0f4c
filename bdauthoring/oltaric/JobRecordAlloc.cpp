// JobRecordAlloc: calloc'd records and their page-by-page copy.
#include "JobRecordAlloc.h"

#include <algorithm>
#include <cstring>

namespace oltaric {

namespace {
constexpr std::size_t kPage = 4096;

bool AllZero(const unsigned char* p, std::size_t n) {
    return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}
} // namespace

JobRecordPtr NewJobRecord() {
    // calloc implicitly creates the record (a trivial type) with every byte zero.
    return JobRecordPtr(static_cast<AuthoringJob*>(std::calloc(1, sizeof(AuthoringJob))));
}

JobRecordPtr CopyJobRecord(const AuthoringJob& job) {
    JobRecordPtr copy = NewJobRecord();
    if (!copy)
        return copy;
    const auto* from = reinterpret_cast<const unsigned char*>(&job);
    auto* to = reinterpret_cast<unsigned char*>(copy.get());
    for (std::size_t at = 0; at < sizeof(AuthoringJob); at += kPage) {
        const std::size_t n = std::min(kPage, sizeof(AuthoringJob) - at);
        if (!AllZero(from + at, n))
            std::memcpy(to + at, from + at, n);
    }
    return copy;
}

} // namespace oltaric
