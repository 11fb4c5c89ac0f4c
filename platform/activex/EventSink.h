// ax::CEventSinkBase: the host end of a control's events. It answers the control's event
// interface as IDispatch and hands every call to OnEvent (further interfaces, such as
// IPropertyNotifySink, may be listed).
#pragma once

#include "com/Dispatch.h"
#include "core/ComObject.h"

namespace ax {

template <typename... More> class CEventSinkBase : public core::ComObject<IDispatch, More...> {
public:
    explicit CEventSinkBase(const IID& events) : m_events(events) {}

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        DISPPARAMS none;
        OnEvent(id, params ? *params : none);
        return S_OK;
    }

protected:
    virtual void OnEvent(DISPID id, const DISPPARAMS& args) = 0;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid != m_events)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        this->AddRef();
        return S_OK;
    }

private:
    IID m_events;
};

} // namespace ax
