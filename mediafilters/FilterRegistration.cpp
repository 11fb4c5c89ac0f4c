// The filter library's setup data in the media graph's registration form.
#include "FilterRegistration.h"

#include "mediagraph/FilterRegistration.h"
#include "mediagraph/Uuids.h"

namespace wexbridge {

HRESULT RegisterFilter(const FilterSetup& filter) {
    mg::RegisteredFilter r;
    r.clsid = filter.clsid;
    r.name = filter.name;
    r.merit = filter.merit;
    r.category = CLSID_LegacyAmFilterCategory;
    for (const PinSetup& p : filter.pins) {
        mg::RegisteredPin pin;
        pin.name = p.name;
        pin.output = p.output;
        pin.rendered = p.rendered;
        for (const auto& t : p.types)
            pin.types.push_back({t.first, t.second});
        r.pins.push_back(std::move(pin));
    }
    mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, filter.clsid); // no pins left from before
    return mg::RegisterFilter(r);
}

HRESULT UnregisterFilter(REFCLSID clsid) {
    return mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, clsid);
}

} // namespace wexbridge
