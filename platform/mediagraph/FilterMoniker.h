// CFilterMoniker: one registered member of a device category: binds to the filter (created by
// its class identifier) and is its own property bag ("FriendlyName", "CLSID", "Merit").
// Threads: any; immutable after construction.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/DevEnumInterfaces.h"
#include "mediagraph/FilterCatalog.h"

namespace mg {

class CFilterMoniker : public core::ComObject<IMoniker, IPropertyBag> {
public:
    explicit CFilterMoniker(RegisteredFilter filter) : filter_(std::move(filter)) {}
    STDMETHODIMP BindToObject(IBindCtx* ctx, IMoniker* left, REFIID riid, void** ppv) override;
    STDMETHODIMP BindToStorage(IBindCtx* ctx, IMoniker* left, REFIID riid, void** ppv) override;
    STDMETHODIMP GetDisplayName(IBindCtx* ctx, IMoniker* left, LPOLESTR* name) override;
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_ACCESSDENIED; }

private:
    RegisteredFilter filter_;
};

} // namespace mg
