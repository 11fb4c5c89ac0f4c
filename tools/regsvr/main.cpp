// regsvr: registers an in-process server library in the registry, or removes its entries.
//   regsvr [-s] LIB.so        calls the library's DllRegisterServer
//   regsvr [-s] -u LIB.so     calls its DllUnregisterServer
// -s prints nothing on success. Exits 0 on success, 1 when the library cannot be loaded, lacks the
// function or the function fails, 2 on a usage error.
#include "com/Com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: regsvr [-s] [-u] LIBRARY.so\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false, silent = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            silent = true;
        else if (argv[i][0] == '-' || library)
            return Usage();
        else
            library = argv[i];
    }
    if (!library)
        return Usage();

    // Load by absolute path so the library registers the path it will be found at.
    char* real = ::realpath(library, nullptr);
    if (!real) {
        std::fprintf(stderr, "regsvr: %s: %s\n", library, std::strerror(errno));
        return 1;
    }
    std::string path(real);
    std::free(real);
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto entry = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "regsvr: %s does not export %s; it is not a server library\n", path.c_str(),
                     entryName);
        return 1;
    }
    HRESULT hr = entry();
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: %s\n", entryName, path.c_str(),
                     core::DescribeHResult(hr).c_str());
        return 1;
    }
    if (!silent)
        std::printf("regsvr: %s %s\n", unregister ? "unregistered" : "registered", path.c_str());
    return 0;
}
