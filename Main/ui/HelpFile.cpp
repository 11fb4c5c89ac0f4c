// Help file name beside the executable.
#include "HelpFile.h"

std::string HelpFilePath(const std::string& exe, const std::string& extension) {
    const std::size_t slash = exe.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = exe.rfind('.');
    const std::size_t cut = (dot != std::string::npos && dot > nameStart) ? dot : exe.size();
    return exe.substr(0, cut) + extension;
}
