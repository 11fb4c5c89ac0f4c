// Burner names of the engines.
#include "EngineClient.h"

namespace discengines {

std::string DriveOfBurnerName(const std::string& name) {
    if (!name.empty() && name.back() == ')') {
        const std::size_t open = name.rfind(" (");
        if (open != std::string::npos)
            return name.substr(0, open);
    }
    return name;
}

} // namespace discengines
