// Loading the engines' media library.
#include "MediaLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace discengines {
namespace {

// The module's file name; the loader finds it through the program's library path, as it finds
// the libraries the program was linked with.
constexpr const char* kModule = "libdiscengines_media.so";
constexpr const char* kEntry = "DiscEnginesMediaFunctions";

struct Loaded {
    const MediaFunctions* functions = nullptr;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    // The module stays loaded until the process ends: the tables and threads it starts must
    // never outlive their code.
    void* handle = ::dlopen(kModule, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = ::dlerror();
        loaded.error = std::string("no se puede cargar ") + kModule + (why ? std::string(": ") + why : std::string());
        return loaded;
    }
    using Entry = const MediaFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEntry));
    const MediaFunctions* functions = entry ? entry() : nullptr;
    if (!functions || functions->version != kMediaFunctionsVersion) {
        loaded.error = std::string(kModule) + " no es de esta versión del programa";
        return loaded;
    }
    loaded.functions = functions;
    return loaded;
}

} // namespace

const MediaFunctions* MediaLibrary(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.functions && error)
        *error = loaded.error;
    return loaded.functions;
}

} // namespace discengines
