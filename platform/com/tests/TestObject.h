// The interface and class identifiers of the test server's object.
#pragma once

#include "core/Unknown.h"

struct ITestObject : IUnknown {
    static constexpr IID kIID = MakeGuid("5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C11");
    // 1 for the object of the server library, 2 for the tests' local stand-in.
    STDMETHOD(GetOrigin)(LONG* origin) PURE;
};
SUITE_DEFINE_IID(ITestObject);

constexpr CLSID CLSID_TestObject = MakeGuid("{5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C12}");
