// The built in-process servers registered into the test's own registry store (regsvr -s), by
// library file name in the build's bin folder ($SUITE_BIN_DIR).
#pragma once

#include <initializer_list>

namespace suitetest {

// True when every library registered; the first that fails is named on standard error.
bool RegisterServers(std::initializer_list<const char*> libraries);

} // namespace suitetest
