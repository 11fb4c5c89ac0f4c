// Command-line parsing of the cover program.
#include "CommandLine.h"

namespace kelvory {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    bool flags = true;
    bool haveFile = false;
    for (const std::string& a : args) {
        if (flags && a == "--") {
            flags = false;
            continue;
        }
        if (flags && a.size() > 1 && a[0] == '-') {
            result.error = "opción desconocida: " + a;
            return result;
        }
        if (haveFile) {
            result.error = "sobra el argumento: " + a;
            return result;
        }
        haveFile = true;
        if (!a.empty())
            result.file = a;
    }
    return result;
}

} // namespace kelvory
