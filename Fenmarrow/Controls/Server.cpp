// controls: the in-process server of the editing program's graphical controls.
#include "ClassTable.h"

#include "com/Com.h"
#include "com/Server.h"

namespace {
const char serverAnchor = 0;
}

SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return ax::ControlClassObject(controls::Classes(), clsid, riid, ppv);
}
SUITE_COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::ServerCanUnloadNow();
}
SUITE_COM_EXPORT HRESULT DllRegisterServer() {
    return ax::RegisterControlLibrary(controls::Library(), controls::Classes(), com::ModulePathOf(&serverAnchor));
}
SUITE_COM_EXPORT HRESULT DllUnregisterServer() {
    return ax::UnregisterControlLibrary(controls::Library(), controls::Classes());
}
