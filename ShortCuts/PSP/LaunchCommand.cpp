// Builds the main program's arguments and starts it beside the launcher.
#include "LaunchCommand.h"

#include "system/Process.h"

namespace quibbin {

std::vector<std::string> BuildArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    args.push_back(std::string("-sendto=") + kTargetName);
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return args;
}

void LaunchMainProgram(const std::vector<std::string>& args) {
    pid_t pid = 0;
    if (SUCCEEDED(sys::StartSibling(kMainProgram, args, pid)))
        sys::DetachProcess(pid);
}

} // namespace quibbin
