// CKeyedData: entries in the order they were set.
#include "KeyedData.h"

#include <algorithm>
#include <cstring>

namespace ravelin {

HRESULT CKeyedData::Set(const GUID& key, const BYTE* data, long count) {
    if (count < 0)
        return E_INVALIDARG;
    if (count > 0 && !data)
        return E_POINTER;
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    entries_.push_back({key, std::vector<BYTE>(data, data + count)});
    return S_OK;
}

HRESULT CKeyedData::Get(const GUID& key, BYTE* data, long count) const {
    if (count < 0)
        return E_INVALIDARG;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end())
        return E_INVALIDARG;
    if (std::size_t(count) > it->bytes.size())
        return E_FAIL;
    if (count > 0 && !data)
        return E_POINTER;
    if (count > 0)
        std::memcpy(data, it->bytes.data(), std::size_t(count));
    return S_OK;
}

HRESULT CKeyedData::CopyInto(IAbstractData* target) const {
    if (!target)
        return E_POINTER;
    for (const Entry& e : entries_) {
        if (e.key == DATAKEY_TRACK_LEVEL_SOURCE)
            continue;
        HRESULT hr = target->SetData(e.key, const_cast<BYTE*>(e.bytes.data()), long(e.bytes.size()));
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace ravelin
