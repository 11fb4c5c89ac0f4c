// A project record as the JSON text of `fenmarrow-tool dump`.
#pragma once
#include "ProjectFile.h"

#include <string>

namespace fenmarrow::tool {

std::string ProjectJson(const ProjectRecord& project);
// Lower-case hexadecimal digits of the bytes.
std::string Hex(const std::vector<std::uint8_t>& bytes);

} // namespace fenmarrow::tool
