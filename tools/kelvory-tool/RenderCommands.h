// The drawing commands of kelvory-tool:
//   render FILE --canvas KIND [--zoom Z] [--dpi D] OUT.png
//   print FILE (--pdf OUT.pdf | --printer QUEUE) [--preset NAME]
// Each returns the exit code (2 for a usage error, 1 for a failure, with a message on stderr);
// the output file appears only when complete.
#pragma once

#include <string>
#include <vector>

int RunRender(const std::vector<std::string>& args);
int RunPrint(const std::vector<std::string>& args);
