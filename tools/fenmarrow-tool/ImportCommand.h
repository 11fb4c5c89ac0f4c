// fenmarrow-tool import FILE OUT.vid [--cancel-after SECONDS] [--audio-out RAW.f32]: opens FILE as
// the program's command line does (a ".vid" project, else an import into a new project) with the
// progress dialog's work run headless (progress lines on stdout), and saves the project.
#pragma once

#include <string>
#include <vector>

namespace fenmarrow::tool {

int Import(const std::vector<std::string>& args, const volatile int* cancelled);

} // namespace fenmarrow::tool
