// Decoding of 8-bit text files of unknown origin: valid UTF-8 sequences are kept, every other
// byte is read as Windows-1252 (the code page older files were written in).
#pragma once

#include <string>
#include <string_view>

namespace kelvory {

std::string DecodeUtf8OrCp1252(std::string_view bytes);

} // namespace kelvory
