// WithModuleConfig<Base>: adds IModuleConfig to a filter class. Values are recorded in a
// ModuleParameters; the filter reads the committed ones (Parameters()) when it opens its codec,
// and may check them in OnCommit (a failure is returned from CommitChanges and the values stay
// pending). Threads: configuration comes from the control thread while the graph is stopped;
// ModuleParameters has its own lock for readers on streaming threads.
#pragma once

#include "IModuleConfig.h"
#include "ModuleParameters.h"

#include "mediagraph/BaseFilter.h"

#include <initializer_list>
#include <vector>

namespace codecs {

template <class Base> class WithModuleConfig : public Base, public IModuleConfig {
public:
    template <typename... Args>
    WithModuleConfig(std::initializer_list<GUID> supported, Args&&... args)
        : Base(std::forward<Args>(args)...), supported_(supported) {}

    MG_DECLARE_IUNKNOWN(Base)

    // One GetClassID answers both IPersist and the parameter interface.
    STDMETHODIMP GetClassID(CLSID* clsid) override { return Base::GetClassID(clsid); }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(IStream*) override { return E_NOTIMPL; }
    STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP SetValue(const GUID* parameter, const VARIANT* value) override {
        return params_.Set(parameter, value);
    }
    STDMETHODIMP GetValue(const GUID* parameter, VARIANT* value) override {
        return parameter ? params_.Get(*parameter, value) : E_POINTER;
    }
    STDMETHODIMP GetParamConfig(const GUID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP IsSupported(const GUID* parameter) override {
        if (!parameter)
            return E_POINTER;
        for (const GUID& g : supported_)
            if (g == *parameter)
                return S_OK;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetDefaultState() override {
        params_.SetDefaults();
        return S_OK;
    }
    STDMETHODIMP EnumParams(LONG*, GUID*) override { return E_NOTIMPL; }
    // The reason is left as the caller initialised it (empty): there is nothing to report.
    STDMETHODIMP CommitChanges(VARIANT*) override {
        params_.Commit();
        return OnCommit();
    }
    STDMETHODIMP DeclineChanges() override { return S_OK; }
    STDMETHODIMP SaveToRegistry(ULONG, const char16_t*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP LoadFromRegistry(ULONG, const char16_t*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP RegisterForNotifies(IUnknown*) override { return E_NOTIMPL; }
    STDMETHODIMP UnregisterFromNotifies(IUnknown*) override { return E_NOTIMPL; }

    const ModuleParameters& Parameters() const { return params_; }

protected:
    virtual HRESULT OnCommit() { return S_OK; }
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid == IID_IModuleConfig)
            return mg::GetInterface(static_cast<IModuleConfig*>(this), ppv);
        return Base::QueryInterfaceExtra(riid, ppv);
    }

private:
    ModuleParameters params_;
    std::vector<GUID> supported_;
};

} // namespace codecs
