// Creation of the server's own classes by class identifier (the snapshots, duplicates and copies
// the objects make of themselves), and the one process-wide clip handle counter.
#pragma once

#include "ravelin/Ravelin.h"

namespace ravelin {

// Creates one of this server's classes; CLASS_E_CLASSNOTAVAILABLE for another identifier.
HRESULT CreateServerObject(REFCLSID clsid, REFIID riid, void** ppv);

template <typename I> HRESULT CreateServerObject(REFCLSID clsid, ComPtr<I>& out) {
    return CreateServerObject(clsid, uuidof<I>(), out.GetVoidAddress());
}

// The next clip handle: 1 first, never 0, unique in the process.
ULONGLONG NewClipHandle();

} // namespace ravelin
