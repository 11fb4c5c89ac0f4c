// `fenmarrow-tool edit`: the view's editing commands run in order on an opened project.
#pragma once
#include <string>
#include <vector>

namespace fenmarrow::tool {

// Opens `in`, runs `commands`, saves `out`; the exit status (1 with a message on stderr when a
// command is refused or disabled, and then nothing is written).
int Edit(const std::string& in, const std::string& out, const std::vector<std::string>& commands,
         const volatile int* cancelled);

} // namespace fenmarrow::tool
