// The filter catalog: built-in filters of this program plus the registered ones.
#include "mediagraph/FilterCatalog.h"

#include "mediagraph/FilterRegistration.h"

#include <algorithm>
#include <mutex>

namespace mg {

bool PinTypeMatches(const RegisteredPin& pin, const GUID& major, const GUID& sub) {
    if (pin.types.empty())
        return true;
    for (const RegisteredPinType& t : pin.types) {
        bool majorOk = t.major == GUID_NULL || major == GUID_NULL || t.major == major;
        bool subOk = t.sub == GUID_NULL || sub == GUID_NULL || t.sub == sub;
        if (majorOk && subOk)
            return true;
    }
    return false;
}

namespace {
class CCombinedCatalog : public CFilterCatalog {
public:
    std::vector<RegisteredFilter> Filters() override {
        std::vector<RegisteredFilter> all;
        {
            std::lock_guard lock(mutex_);
            all = builtIn_;
        }
        for (RegisteredFilter& f : RegisteredFilters())
            if (std::none_of(all.begin(), all.end(), [&](const RegisteredFilter& b) { return b.clsid == f.clsid; }))
                all.push_back(std::move(f));
        return all;
    }
    std::mutex mutex_;
    std::vector<RegisteredFilter> builtIn_;

private:
    std::vector<RegisteredFilter> RegisteredFilters() { return ReadAllRegisteredFilters(); }
};

CCombinedCatalog& Combined() {
    static CCombinedCatalog c;
    return c;
}
} // namespace

CFilterCatalog& FilterCatalog() { return Combined(); }

void AddBuiltInFilter(const RegisteredFilter& filter) {
    auto& c = Combined();
    std::lock_guard lock(c.mutex_);
    auto it = std::find_if(c.builtIn_.begin(), c.builtIn_.end(), [&](const RegisteredFilter& f) { return f.clsid == filter.clsid; });
    if (it != c.builtIn_.end())
        *it = filter;
    else
        c.builtIn_.push_back(filter);
}

void RemoveBuiltInFilter(REFCLSID clsid) {
    auto& c = Combined();
    std::lock_guard lock(c.mutex_);
    c.builtIn_.erase(std::remove_if(c.builtIn_.begin(), c.builtIn_.end(), [&](const RegisteredFilter& f) { return f.clsid == clsid; }),
                     c.builtIn_.end());
}

} // namespace mg
