// Namespace items from special folders and paths.
#include "NameSpaceItem.h"

#include "system/KnownFolders.h"

namespace fenmarrow {

bool CNameSpaceItem::SetSpecialFolder(int csidl) {
    if (csidl == CSIDL_DESKTOP) {
        location_ = shell::Location();
        return true;
    }
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPath(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return false;
    SetFromPath(path);
    return true;
}

void CNameSpaceItem::SetFromPath(const std::string& path) {
    location_ = shell::Location::FromPath(path, shell::NameSpace::System());
}

std::string CNameSpaceItem::GetPath() const {
    return location_.Path(shell::NameSpace::System());
}

} // namespace fenmarrow
