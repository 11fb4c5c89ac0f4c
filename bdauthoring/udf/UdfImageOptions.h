// What a caller hands the UDF image builder: label, access type, clock, time zone, the abort
// flag and the three reporting hooks (status codes, progress, log lines).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace udfimage {

// The volume, logical volume and file set identifier written when no label is given.
inline constexpr const char* kDefaultLabel = "THIS IS MY TITLE";

struct UdfImageOptions {
    // Volume label; cut to the room of each identifier field (30 or 126 characters).
    std::string label = kDefaultLabel;
    // Partition access type (1 = read-only, the job's Disc_Type).
    std::uint32_t accessType = 1;
    // Seconds since 1970 UTC; the system clock when empty.
    std::function<std::int64_t()> clock;
    // Minutes east of UTC used for every timestamp; the machine's offset now when empty.
    std::optional<int> timeZoneMinutes;
    // Polled between chunks of the data copy; the build stops when it reads exactly 1.
    const std::atomic<int>* abortFlag = nullptr;
    // A status code was raised (the worker posts WM_BD_STATUS / BD_MSG_STATUS with it).
    std::function<void(int code)> onStatus;
    // Copy progress in percent, 0..100, called when the value changes; ends with 100.
    std::function<void(int percent)> onProgress;
    // One complete log line, CR LF included.
    std::function<void(std::string_view line)> onLog;
};

} // namespace udfimage
