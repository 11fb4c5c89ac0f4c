// Self-registration of a control library: per class the ProgID keys, the class key with its
// module, threading model "apartment", application and type library identifiers, the control
// keys (or Programmable for a property page), and the application identifier's keys. Also the
// class object lookup of the library's DllGetClassObject.
#pragma once

#include "activex/ClassDescription.h"

#include <span>
#include <string>

namespace ax {

struct LibraryIdentity {
    TypeLibraryInfo typeLibrary;
    std::string appName;   // "Controls"
    std::string moduleKey; // "Controls.DLL"
};

HRESULT RegisterControlLibrary(const LibraryIdentity& lib, std::span<const ClassDesc* const> classes,
                               const std::string& modulePath);
HRESULT UnregisterControlLibrary(const LibraryIdentity& lib, std::span<const ClassDesc* const> classes);
// A class factory for a class of the table; CLASS_E_CLASSNOTAVAILABLE for unknown classes and for
// classes not available yet.
HRESULT ControlClassObject(std::span<const ClassDesc* const> classes, REFCLSID clsid, REFIID riid, void** ppv);

} // namespace ax
