// Dispatch of the dual interfaces by their vtable methods: `ravelin::DispatchCall` turns a
// DISPPARAMS into the arguments of one interface method (numbers through VariantChangeType, texts
// as BSTR, GUIDs as "{...}" text, interfaces from VT_UNKNOWN/VT_DISPATCH) and, when the caller
// passes one argument fewer than the method takes and the last one is an out pointer, returns that
// value as the result (the retval argument). Other out arguments are passed VT_BYREF of their type.
//
//   {u"GetTrackCount", 3, &CTimeline::Dispatch<&ITimeline::GetTrackCount>},
#pragma once

#include "com/DispatchImpl.h"
#include "core/Automation.h"
#include "ravelin/Ravelin.h"

#include <cstring>
#include <tuple>
#include <type_traits>

namespace ravelin::dispatch {

template <typename T> struct ValueType { static constexpr VARTYPE vt = VT_EMPTY; };
template <> struct ValueType<int> { static constexpr VARTYPE vt = VT_I4; };
template <> struct ValueType<ULONG> { static constexpr VARTYPE vt = VT_UI4; };
template <> struct ValueType<short> { static constexpr VARTYPE vt = VT_I2; };
template <> struct ValueType<LONGLONG> { static constexpr VARTYPE vt = VT_I8; };
template <> struct ValueType<ULONGLONG> { static constexpr VARTYPE vt = VT_UI8; };
template <> struct ValueType<double> { static constexpr VARTYPE vt = VT_R8; };
template <> struct ValueType<float> { static constexpr VARTYPE vt = VT_R4; };

// The value of a variant of ValueType<T>::vt, and back.
template <typename T> T Read(const VARIANT& v) {
    switch (ValueType<T>::vt) {
    case VT_I2:
        return T(v.iVal);
    case VT_I4:
        return T(v.lVal);
    case VT_UI4:
        return T(v.ulVal);
    case VT_I8:
        return T(v.llVal);
    case VT_UI8:
        return T(v.ullVal);
    case VT_R4:
        return T(v.fltVal);
    default:
        return T(v.dblVal);
    }
}
template <typename T> void Write(T value, VARIANT& v) {
    switch (ValueType<T>::vt) {
    case VT_I2:
        v.iVal = SHORT(value);
        break;
    case VT_I4:
        v.lVal = LONG(value);
        break;
    case VT_UI4:
        v.ulVal = ULONG(value);
        break;
    case VT_I8:
        v.llVal = LONGLONG(value);
        break;
    case VT_UI8:
        v.ullVal = ULONGLONG(value);
        break;
    case VT_R4:
        v.fltVal = FLOAT(value);
        break;
    default:
        v.dblVal = DOUBLE(value);
        break;
    }
}

template <typename T>
constexpr bool kIsInterfacePtr = std::is_pointer_v<T>&& std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>;

// An out argument (the retval, or one passed VT_BYREF).
template <typename T>
constexpr bool kIsOutPtr = std::is_pointer_v<T> && !kIsInterfacePtr<T> && !std::is_same_v<T, BSTR>;

// One in-argument converted; the holder keeps converted values (texts, interfaces) alive.
struct Holder {
    core::Variant v;
};

template <typename A> HRESULT In(VARIANT* arg, Holder& h, A& out) {
    if (!arg)
        return DISP_E_PARAMNOTFOUND;
    if constexpr (std::is_same_v<A, BSTR>) {
        if (arg->vt == VT_BSTR) {
            out = arg->bstrVal;
            return S_OK;
        }
        HRESULT hr = VariantChangeType(&h.v, arg, 0, VT_BSTR);
        out = h.v.bstrVal;
        return hr;
    } else if constexpr (std::is_same_v<A, VARIANT_BOOL>) {
        HRESULT hr = VariantChangeType(&h.v, arg, 0, VT_BOOL);
        out = h.v.boolVal;
        return hr;
    } else if constexpr (std::is_same_v<A, GUID>) {
        if (arg->vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        auto g = core::GuidFromString(std::u16string_view(arg->bstrVal ? arg->bstrVal : u""));
        if (!g)
            return DISP_E_TYPEMISMATCH;
        out = *g;
        return S_OK;
    } else if constexpr (kIsInterfacePtr<A>) {
        using I = std::remove_pointer_t<A>;
        if (arg->vt == VT_EMPTY || ((arg->vt == VT_UNKNOWN || arg->vt == VT_DISPATCH) && !arg->punkVal)) {
            out = nullptr;
            return S_OK;
        }
        if (arg->vt != VT_UNKNOWN && arg->vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        if constexpr (std::is_same_v<I, IUnknown>) {
            out = arg->punkVal;
            return S_OK;
        } else {
            void* p = nullptr;
            if (FAILED(arg->punkVal->QueryInterface(uuidof<I>(), &p)) || !p)
                return DISP_E_TYPEMISMATCH;
            h.v.vt = VT_UNKNOWN; // keeps (and later releases) the reference
            h.v.punkVal = static_cast<I*>(p);
            out = static_cast<I*>(p);
            return S_OK;
        }
    } else if constexpr (std::is_pointer_v<A>) {
        using V = std::remove_pointer_t<A>;
        // An out argument passed by reference.
        if (!(arg->vt & VT_BYREF))
            return DISP_E_TYPEMISMATCH;
        out = static_cast<A>(arg->byref);
        (void)sizeof(V);
        return S_OK;
    } else {
        HRESULT hr = VariantChangeType(&h.v, arg, 0, ValueType<A>::vt);
        if (FAILED(hr))
            return hr;
        out = Read<A>(h.v);
        return S_OK;
    }
}

// Stores an out value into the result variant.
template <typename V> void Out(const V& value, VARIANT* result) {
    if (!result)
        return;
    VariantClear(result);
    if constexpr (std::is_same_v<V, BSTR>) {
        result->vt = VT_BSTR;
        result->bstrVal = value;
    } else if constexpr (std::is_same_v<V, VARIANT_BOOL>) {
        result->vt = VT_BOOL;
        result->boolVal = value;
    } else if constexpr (std::is_same_v<V, GUID>) {
        result->vt = VT_BSTR;
        result->bstrVal = core::AllocBstrUtf8(core::GuidToString(value));
    } else if constexpr (kIsInterfacePtr<V>) {
        result->vt = VT_UNKNOWN;
        result->punkVal = value; // the method's reference moves into the result
    } else {
        result->vt = ValueType<V>::vt;
        Write(value, *result);
    }
}

template <typename V> void DropOut(V& value) {
    if constexpr (std::is_same_v<V, BSTR>)
        SysFreeString(value);
    else if constexpr (kIsInterfacePtr<V>) {
        if (value)
            value->Release();
    }
}

template <typename S, typename I, typename... Args, std::size_t... Is>
HRESULT CallIn(S* self, HRESULT (I::*method)(Args...), DISPPARAMS& params, VARIANT* result,
               std::index_sequence<Is...>) {
    constexpr std::size_t n = sizeof...(Args);
    using Tuple = std::tuple<std::remove_cvref_t<Args>...>;
    using Last = std::tuple_element_t<n - 1, Tuple>;
    Tuple args{};
    Holder holders[n];
    const bool retval = kIsOutPtr<Last> && params.cArgs == n - 1;
    if (params.cArgs != n && !retval)
        return DISP_E_BADPARAMCOUNT;
    HRESULT hr = S_OK;
    auto convert = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        if (SUCCEEDED(hr) && !(retval && i == n - 1))
            hr = In(com::DispatchArg(params, UINT(i)), holders[i], std::get<i>(args));
    };
    (convert(std::integral_constant<std::size_t, Is>{}), ...);
    if (FAILED(hr))
        return hr;
    if (!retval)
        return (self->*method)(std::get<Is>(args)...);
    if constexpr (kIsOutPtr<Last>) {
        using V = std::remove_pointer_t<Last>;
        V value{};
        std::get<n - 1>(args) = &value;
        hr = (self->*method)(std::get<Is>(args)...);
        if (SUCCEEDED(hr)) {
            if (result)
                Out(value, result);
            else
                DropOut(value);
        }
    }
    return hr;
}

template <typename S, typename I, typename... Args>
HRESULT Call(S* self, HRESULT (I::*method)(Args...), DISPPARAMS& params, VARIANT* result) {
    if constexpr (sizeof...(Args) == 0) {
        if (params.cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        return (self->*method)();
    } else {
        return CallIn(self, method, params, result, std::index_sequence_for<Args...>{});
    }
}

} // namespace ravelin::dispatch

// Inside a class implementing interface methods: the dispatch handler of one of them.
#define RAVELIN_DISPATCH_HANDLER                                                                             \
    template <auto Method> HRESULT Dispatch(WORD, DISPPARAMS& params, VARIANT* result) {                     \
        return ravelin::dispatch::Call(this, Method, params, result);                                        \
    }

// A class implementing a second dual interface beside DispatchImpl's: the second interface's
// IDispatch methods forward to the first's.
#define RAVELIN_SHARED_DISPATCH(Impl)                                                                        \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {                                                    \
        return Impl::GetTypeInfoCount(count);                                                                \
    }                                                                                                        \
    STDMETHODIMP GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {                                 \
        return Impl::GetTypeInfo(i, lcid, info);                                                             \
    }                                                                                                        \
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {  \
        return Impl::GetIDsOfNames(riid, names, count, lcid, ids);                                           \
    }                                                                                                        \
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,  \
                        EXCEPINFO* excep, UINT* arg) override {                                              \
        return Impl::Invoke(id, riid, lcid, flags, params, result, excep, arg);                              \
    }
