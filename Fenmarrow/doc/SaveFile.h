// Writing a whole file aside and renaming it over the target, and the Spanish reason for a
// system error number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fenmarrow {

// The reason in the program's language ("no queda espacio en el disco", ...).
std::string SystemReason(int err);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`. On a
// failure the target is untouched, the temporary file is removed and `reason` says why.
bool WriteFileAside(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* reason);

// The whole content of a file; false with the reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* reason);

} // namespace fenmarrow
