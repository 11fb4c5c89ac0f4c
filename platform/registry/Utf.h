// UTF-8 <-> UTF-16 conversion for the registry's W functions and its file format. Malformed input
// is replaced by U+FFFD, never dropped silently.
#pragma once

#include <string>
#include <string_view>

namespace registry::detail {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// Replaces malformed sequences of the bytes by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
// ASCII case folding, used to compare key and value names.
std::string FoldCase(std::string_view s);
bool SameName(std::string_view a, std::string_view b);

} // namespace registry::detail
