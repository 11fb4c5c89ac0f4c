// The in-process server libraries this process has loaded: each path is loaded (dlopen) once and
// kept until the process ends, so objects and factories it handed out never outlive their code.
// Threads: any thread; one mutex guards the table.
#pragma once

#include "com/Com.h"

#include <string>

namespace com {

class ServerLibraries {
public:
    // The library's DllGetClassObject. CO_E_DLLNOTFOUND when the library cannot be loaded,
    // CO_E_ERRORINDLL when it does not export the function; *error then says why.
    static HRESULT GetClassObjectEntry(const std::string& path, DllGetClassObjectFn* entry,
                                       std::string* error);
};

} // namespace com
