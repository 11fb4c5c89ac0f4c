// The IDispatch part of the engine's dual interfaces: its objects are called through their
// vtables only, so type information and late binding are not offered. Put the macro into the
// class body of an object that answers a dual interface.
#pragma once

#include "com/Dispatch.h"

#define AUDIOENGINE_NO_DISPATCH                                                                              \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {                                                    \
        if (!count)                                                                                          \
            return E_POINTER;                                                                                \
        *count = 0;                                                                                          \
        return S_OK;                                                                                         \
    }                                                                                                        \
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }                         \
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }        \
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {     \
        return E_NOTIMPL;                                                                                    \
    }
