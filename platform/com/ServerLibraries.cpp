// Loading of in-process server libraries, once per path.
#include "com/ServerLibraries.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace com {

HRESULT ServerLibraries::GetClassObjectEntry(const std::string& path, DllGetClassObjectFn* entry,
                                             std::string* error) {
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    *entry = nullptr;
    std::lock_guard lock(mutex);
    void*& handle = loaded[path];
    if (!handle) {
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            if (error)
                *error = why ? why : "cannot load " + path;
            loaded.erase(path);
            return CO_E_DLLNOTFOUND;
        }
    }
    void* symbol = ::dlsym(handle, "DllGetClassObject");
    if (!symbol) {
        if (error)
            *error = path + " does not export DllGetClassObject";
        return CO_E_ERRORINDLL;
    }
    *entry = reinterpret_cast<DllGetClassObjectFn>(symbol);
    return S_OK;
}

} // namespace com
