// CNotifySink: a core notification sink that hands each notification to a function; the view
// registers one on the project timeline (undo snapshots, reloads, gain changes).
#pragma once
#include "ravelin/Ravelin.h"

#include "core/ComObject.h"

#include <functional>

namespace fenmarrow {

class CNotifySink : public core::ComObject<ICoreNotifySink> {
public:
    using Handler = std::function<void(long message, IUnknown* object)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    STDMETHODIMP FireCoreNotification(long nMessageId, IUnknown* punk) override {
        if (handler_)
            handler_(nMessageId, punk);
        return S_OK;
    }
    // Only the engine calls the sink, through its vtable.
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

private:
    Handler handler_;
};

} // namespace fenmarrow
