// NavigationCommand: one 12-byte HDMV navigation command as stored in the job record, in
// MovieObject.bdmv and in the buttons of an interactive composition (multi-byte values big-endian).
#pragma once

#include <cstdint>

namespace oltaric {

struct NavigationCommand {
    std::uint8_t bytes[12];
};
static_assert(sizeof(NavigationCommand) == 12);

} // namespace oltaric
