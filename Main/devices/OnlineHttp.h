// The online video source's requests: http and https only (redirects too), connect and stall
// timeouts and a size cap per response. Safe to call from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace onlinevideo {

inline constexpr std::uint64_t kPageCap = 4u << 20;      // feeds and watch pages
inline constexpr std::uint64_t kThumbnailCap = 2u << 20; // thumbnails

// The body of a 200 answer; false (body empty) on any failure. `cancel`, when given, ends a
// transfer in progress as soon as it turns true.
bool HttpGet(const std::string& url, std::uint64_t cap, const char* agent, std::string& body,
             const std::atomic<bool>* cancel = nullptr);

} // namespace onlinevideo
