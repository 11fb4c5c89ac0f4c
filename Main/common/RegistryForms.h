// The two forms of the registry key wrapper:
//   Utf16Form  the main program and the cover program: UTF-16 strings, HKEY_CURRENT_USER only
//              (Open takes no root), ReadString reads at most 16384 bytes and only REG_SZ data;
//   Utf8Form   the editing program and the timeline engine: 8-bit (UTF-8) strings, Open takes the
//              root key, ReadString reads at most 255 bytes of data of any type.
#pragma once

#include "core/Types.h"

namespace common {

struct Utf16Form {
    using Char = char16_t;
    static constexpr bool kRootArgument = false;
    static constexpr DWORD kReadStringBytes = 16384;
    static constexpr bool kReadStringOnlyText = true;
};

struct Utf8Form {
    using Char = char;
    static constexpr bool kRootArgument = true;
    static constexpr DWORD kReadStringBytes = 255;
    static constexpr bool kReadStringOnlyText = false;
};

} // namespace common
