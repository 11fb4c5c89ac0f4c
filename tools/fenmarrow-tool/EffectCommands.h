// `fenmarrow-tool effects PROJECT.vid`: every track's effect chain as JSON, read through the
// program's bounded chain reader.
#pragma once
#include <string>

namespace fenmarrow::tool {

int Effects(const std::string& path);

} // namespace fenmarrow::tool
