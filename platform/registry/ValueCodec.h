// The bytes of a value as the registry calls exchange them: string types as UTF-8 (A functions)
// or UTF-16 (W functions, and the hex(1)/hex(2)/hex(7) forms of the file), each string with its
// terminator and a REG_MULTI_SZ list closed by an empty string; other types as they are.
#pragma once

#include "registry/KeyNode.h"

#include <span>

namespace registry {

class ValueCodec {
public:
    // The value's data as the A (wide = false) or W (wide = true) functions return it.
    static std::vector<BYTE> Encode(const ValueEntry& value, bool wide);
    // Fills type and data of `value` from bytes handed to RegSetValueEx. Strings end at their
    // first terminator (a missing terminator is added); malformed text is replaced, not dropped.
    // False when the bytes cannot be a value of that type (odd length of UTF-16 text).
    static bool Decode(DWORD type, std::span<const BYTE> data, bool wide, ValueEntry& value);
};

} // namespace registry
