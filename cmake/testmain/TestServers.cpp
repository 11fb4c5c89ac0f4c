// The built in-process servers registered for a test.
#include "TestServers.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace suitetest {

bool RegisterServers(std::initializer_list<const char*> libraries) {
    const char* bin = std::getenv("SUITE_BIN_DIR");
    if (!bin || !*bin) {
        std::fprintf(stderr, "SUITE_BIN_DIR is not set: no servers to register\n");
        return false;
    }
    for (const char* library : libraries) {
        const std::string command = std::string("'") + bin + "/regsvr' -s '" + bin + "/" + library + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "%s did not register\n", library);
            return false;
        }
    }
    return true;
}

} // namespace suitetest
