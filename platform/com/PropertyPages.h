// ISpecifyPropertyPages: the property pages an object offers, as a counted array of class
// identifiers.
#pragma once

#include "core/Unknown.h"

#ifndef SUITE_SPECIFY_PROPERTY_PAGES_DEFINED
#define SUITE_SPECIFY_PROPERTY_PAGES_DEFINED
// A counted array of class identifiers; pElems is CoTaskMemAlloc'd and freed by the caller.
struct CAUUID {
    ULONG cElems;
    GUID* pElems;
};
struct ISpecifyPropertyPages : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B28B-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(GetPages)(CAUUID* pages) PURE;
};
SUITE_DEFINE_IID(ISpecifyPropertyPages);
#endif
