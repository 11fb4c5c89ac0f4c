// The filter library's table: for each of its twelve filters the template name, class
// identifier, creation function (null while the class is not part of this build) and the setup
// data it is registered with.
#pragma once

#include "FilterRegistration.h"
#include "com/Com.h"

#include <vector>

namespace wexbridge {

struct FilterEntry {
    const char16_t* templateName;
    FilterSetup setup;
    HRESULT (*create)(REFIID riid, void** ppv);
};

const std::vector<FilterEntry>& FilterTable();

} // namespace wexbridge
