// CSystemDeviceEnum: category enumeration over the registered filters.
#include "mediagraph/SystemDeviceEnum.h"

#include "mediagraph/EnumMoniker.h"
#include "mediagraph/FilterCatalog.h"
#include "mediagraph/FilterMoniker.h"
#include "mediagraph/FilterRegistration.h"
#include "mediagraph/Uuids.h"

#include <algorithm>

namespace mg {

STDMETHODIMP CSystemDeviceEnum::CreateClassEnumerator(REFCLSID category, IEnumMoniker** out, DWORD) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::vector<RegisteredFilter> members = ReadRegisteredFilters(category);
    for (RegisteredFilter& f : FilterCatalog().Filters())
        if (f.category == category &&
            std::none_of(members.begin(), members.end(), [&](const RegisteredFilter& m) { return m.clsid == f.clsid; }))
            members.push_back(std::move(f));
    if (members.empty())
        return S_FALSE;
    std::vector<ComPtr<IMoniker>> items;
    for (RegisteredFilter& f : members) {
        auto m = core::MakeCom<CFilterMoniker>(std::move(f));
        if (!m)
            return E_OUTOFMEMORY;
        items.emplace_back(m.Get());
    }
    auto e = core::MakeCom<CEnumMoniker>(std::move(items));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

} // namespace mg
