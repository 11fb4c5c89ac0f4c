// Persistence interfaces: IPersist, IPersistStream and IPersistStreamInit over IStream, and a small
// helper base that keeps the class identifier and the dirty flag.
#pragma once

#include "core/Stream.h"

#include <atomic>

struct IPersist : IUnknown {
    static constexpr IID kIID = MakeGuid("0000010C-0000-0000-C000-000000000046");
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;
};
SUITE_DEFINE_IID(IPersist);

struct IPersistStream : IPersist {
    static constexpr IID kIID = MakeGuid("00000109-0000-0000-C000-000000000046");
    // S_OK when changed since the last save, else S_FALSE.
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;
};
SUITE_DEFINE_IID(IPersistStream);

struct IPersistStreamInit : IPersist {
    static constexpr IID kIID = MakeGuid("7FD52380-4E07-101B-AE2D-08002B2EC713");
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;
    STDMETHOD(InitNew)() PURE;
};
SUITE_DEFINE_IID(IPersistStreamInit);

namespace com {

// Implements GetClassID and IsDirty of I (IPersistStream or IPersistStreamInit); the object sets
// its class identifier once, calls SetDirty when it changes and implements Load, Save, GetSizeMax
// (and InitNew).
template <typename I> class PersistStreamImpl : public I {
public:
    void SetClassID(REFCLSID clsid) { clsid_ = clsid; }

    STDMETHODIMP GetClassID(CLSID* clsid) override {
        if (!clsid)
            return E_POINTER;
        *clsid = clsid_;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return dirty_.load() ? S_OK : S_FALSE; }

    void SetDirty(bool dirty) { dirty_.store(dirty); }

private:
    CLSID clsid_{};
    std::atomic<bool> dirty_{false};
};

} // namespace com
