// The catalog of registered filters that intelligent connect and Render choose from: class
// identifier, name, merit and the media types of each registered pin.
// Threads: any; the catalog has its own lock.
#pragma once

#include "mediagraph/FilterInterfaces.h"

#include <string>
#include <vector>

namespace mg {

struct RegisteredPinType {
    GUID major = GUID_NULL; // GUID_NULL: any
    GUID sub = GUID_NULL;
};

struct RegisteredPin {
    std::u16string name;
    bool output = false;
    bool rendered = false;
    std::vector<RegisteredPinType> types;
};

struct RegisteredFilter {
    CLSID clsid{};
    std::u16string name;
    DWORD merit = 0;
    CLSID category{};
    std::vector<RegisteredPin> pins;
};

// True when one of the pin's registered types matches (null GUIDs on either side match anything).
bool PinTypeMatches(const RegisteredPin& pin, const GUID& major, const GUID& sub);

class CFilterCatalog {
public:
    // Every registered media-graph filter (all categories).
    virtual std::vector<RegisteredFilter> Filters() = 0;
    virtual ~CFilterCatalog() = default;
};

// The catalog the graph uses (the registry store's once registered filters are read from there).
CFilterCatalog& FilterCatalog();
// Filters known to this program without registration (its own linked-in classes).
void AddBuiltInFilter(const RegisteredFilter& filter);
void RemoveBuiltInFilter(REFCLSID clsid);

} // namespace mg
