// Command-line parsing (flags never swallow absolute paths).
#include "CommandLine.h"

namespace fenmarrow {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool flagsEnded = false;
    for (const std::string& a : args) {
        if (a.empty())
            continue;
        if (!flagsEnded && a == "--") {
            flagsEnded = true;
            continue;
        }
        if (!flagsEnded && a.size() > 1 && a[0] == '-') {
            cl.flags.push_back(a);
            continue;
        }
        if (cl.file.empty())
            cl.file = a;
    }
    return cl;
}

} // namespace fenmarrow
