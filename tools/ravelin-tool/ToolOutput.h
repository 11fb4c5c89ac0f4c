// How ravelin-tool reports a failing call: the call, its result and a Spanish reason on stderr.
#pragma once

#include "core/Types.h"

#include <cstdio>
#include <string>

namespace ravelin::tool {

inline std::string Hex(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(hr));
    return buf;
}

// Prints the failure and gives the exit status 1.
inline int Failed(const std::string& call, HRESULT hr, const std::string& detail = {}) {
    std::fprintf(stderr, "ravelin-tool: %s falló (%s)%s%s\n", call.c_str(), Hex(hr).c_str(),
                 detail.empty() ? "" : ": ", detail.c_str());
    return 1;
}

} // namespace ravelin::tool
