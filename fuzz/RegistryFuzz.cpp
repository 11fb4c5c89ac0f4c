// Fuzz target: a registry store file as it may be found on disk, damaged or edited by hand. A
// text that parses must write back into a text that parses to the same tree (the second
// writing equals the first).
#include "registry/KeyNode.h"
#include "registry/RegFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    registry::KeyNode root;
    if (!registry::RegFileFormat::Parse(text, "HKEY_CURRENT_USER", root).empty())
        return 0;
    const std::string once = registry::RegFileFormat::Serialize(root, "HKEY_CURRENT_USER");
    registry::KeyNode again;
    if (!registry::RegFileFormat::Parse(once, "HKEY_CURRENT_USER", again).empty())
        __builtin_trap();
    if (registry::RegFileFormat::Serialize(again, "HKEY_CURRENT_USER") != once)
        __builtin_trap();
    return 0;
}
