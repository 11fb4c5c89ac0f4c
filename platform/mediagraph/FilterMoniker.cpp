// CFilterMoniker: a category member.
#include "mediagraph/FilterMoniker.h"

#include "core/Text.h"
#include "mediagraph/BaseFilter.h"
#include "mediagraph/FilterFactory.h"

namespace mg {

STDMETHODIMP CFilterMoniker::BindToObject(IBindCtx*, IMoniker*, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<IBaseFilter> f;
    HRESULT hr = CreateFilter(filter_.clsid, &f);
    if (FAILED(hr))
        return hr;
    return f->QueryInterface(riid, ppv);
}

STDMETHODIMP CFilterMoniker::BindToStorage(IBindCtx*, IMoniker*, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IPropertyBag)
        return E_NOINTERFACE;
    return GetInterface(static_cast<IPropertyBag*>(this), ppv);
}

STDMETHODIMP CFilterMoniker::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) {
    if (!name)
        return E_POINTER;
    *name = CoTaskStrDup(u"@device:sw:" + core::GuidToU16String(filter_.category) + u"\\" + core::GuidToU16String(filter_.clsid));
    return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CFilterMoniker::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value)
        return E_POINTER;
    std::u16string_view n(name);
    if (n == u"FriendlyName") {
        value->vt = VT_BSTR;
        value->bstrVal = core::AllocBstr(filter_.name);
        return S_OK;
    }
    if (n == u"CLSID") {
        value->vt = VT_BSTR;
        value->bstrVal = core::AllocBstr(core::GuidToU16String(filter_.clsid));
        return S_OK;
    }
    if (n == u"Merit") {
        value->vt = VT_UI4;
        value->ulVal = filter_.merit;
        return S_OK;
    }
    return E_INVALIDARG;
}

} // namespace mg
