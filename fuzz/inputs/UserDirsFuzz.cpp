// Fuzz target: the text of user-dirs.dirs. Every folder read is an absolute path.
#include "system/UserDirs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, folder] : sys::ParseUserDirs(text, "/home/user"))
        if (name.empty() || folder.empty() || folder[0] != '/')
            __builtin_trap();
    return 0;
}
