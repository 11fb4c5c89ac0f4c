// The table of filter creators by class identifier.
#include "mediagraph/FilterFactory.h"

#include "com/Com.h"

#include <mutex>
#include <unordered_map>

namespace mg {
namespace {
std::mutex& TableLock() {
    static std::mutex m;
    return m;
}
std::unordered_map<GUID, FilterCreator>& Table() {
    static std::unordered_map<GUID, FilterCreator> t;
    return t;
}
} // namespace

void RegisterFilterFactory(REFCLSID clsid, FilterCreator create) {
    std::lock_guard lock(TableLock());
    Table()[clsid] = std::move(create);
}

void UnregisterFilterFactory(REFCLSID clsid) {
    std::lock_guard lock(TableLock());
    Table().erase(clsid);
}

HRESULT CreateFilter(REFCLSID clsid, IBaseFilter** filter) {
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    FilterCreator create;
    {
        std::lock_guard lock(TableLock());
        auto it = Table().find(clsid);
        if (it != Table().end())
            create = it->second;
    }
    if (create)
        return create(filter);
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

} // namespace mg
