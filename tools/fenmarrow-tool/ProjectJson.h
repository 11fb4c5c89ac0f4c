// A project record as the JSON text of `fenmarrow-tool dump`.
#pragma once
#include "ProjectFile.h"

#include <string>

namespace fenmarrow::tool {

std::string ProjectJson(const ProjectRecord& project);

} // namespace fenmarrow::tool
