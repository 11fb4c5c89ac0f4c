// The controls library's class table: the twelve classes in registration order, and the library's
// identity (type library, application identifier).
#pragma once

#include "activex/Registration.h"

#include <span>

namespace controls {

std::span<const ax::ClassDesc* const> Classes();
const ax::LibraryIdentity& Library();
// A class by versioned or version-independent ProgID (case-insensitive); null when unknown.
const ax::ClassDesc* FindClass(const std::string& progId);

} // namespace controls
