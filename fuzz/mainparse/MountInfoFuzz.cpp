// Fuzz target: the text of /proc/self/mountinfo. Every entry parsed has a mount point, and
// choosing the volumes to show from them never shows one twice.
#include "shell/MountTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto mounts = shell::ParseMountInfo(text);
    for (const auto& m : mounts)
        if (m.mountPoint.empty())
            __builtin_trap();
    auto shown = shell::VolumeMountPoints(mounts, [](const std::string& dev) { return dev.size() % 2 == 0; });
    std::sort(shown.begin(), shown.end());
    if (std::adjacent_find(shown.begin(), shown.end()) != shown.end())
        __builtin_trap();
    return 0;
}
