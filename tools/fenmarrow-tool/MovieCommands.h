// `fenmarrow-tool formats` and `export`: the mapper's output formats, and the export command's
// path with the values the export dialog would pass.
#pragma once
#include <string>
#include <vector>

namespace fenmarrow::tool {

int Formats();
// export PROJECT.vid OUT --format N --profile M [--size WxH] [--fps F]
int Export(const std::vector<std::string>& args, const volatile int* cancelled);

} // namespace fenmarrow::tool
