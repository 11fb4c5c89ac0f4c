// Help file name beside the executable.
#include "HelpFile.h"

#include "system/Process.h"
#include "system/ShellOpen.h"

#include <filesystem>

std::string HelpFilePath(const std::string& exe, const std::string& extension) {
    const std::size_t slash = exe.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = exe.rfind('.');
    const std::size_t cut = (dot != std::string::npos && dot > nameStart) ? dot : exe.size();
    return exe.substr(0, cut) + extension;
}

bool OpenHelpFile() {
    const std::string exe = sys::ExecutablePath();
    if (exe.empty())
        return false;
    for (const char* ext : {".chm", ".pdf"}) {
        const std::string help = HelpFilePath(exe, ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(help, ec)) {
            sys::OpenFile(help);
            return true;
        }
    }
    return false;
}
