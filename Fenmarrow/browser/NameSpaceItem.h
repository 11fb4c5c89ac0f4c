// CNameSpaceItem: the editing program's item in the shell namespace, over the main program's
// place type (a path of steps from the desktop): special folders, file-system paths, the parent.
#pragma once

#include "shell/Location.h"

#include <string>

namespace fenmarrow {

class CNameSpaceItem {
public:
    // CSIDL number; 0 gives the desktop. False for an unknown number.
    bool SetSpecialFolder(int csidl);
    void SetFromPath(const std::string& path);
    void SetLocation(const shell::Location& location) { location_ = location; }
    // The parent folder; the desktop stays the desktop.
    void RemoveLastID() { location_.RemoveLastStep(); }
    // The file-system path; empty for a place without one.
    std::string GetPath() const;
    bool IsDesktop() const { return location_.IsDesktop(); }
    const shell::Location& Location() const { return location_; }

private:
    shell::Location location_;
};

} // namespace fenmarrow
