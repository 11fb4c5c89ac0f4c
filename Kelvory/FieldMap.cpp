// CFieldMap: ordered entries with a name index.
#include "FieldMap.h"

void CFieldMap::Set(const std::u16string& name, const std::u16string& value) {
    if (auto it = index_.find(name); it != index_.end()) {
        entries_[it->second].second = value;
        return;
    }
    index_.emplace(name, entries_.size());
    entries_.emplace_back(name, value);
}

std::optional<std::u16string> CFieldMap::Get(const std::u16string& name) const {
    auto it = index_.find(name);
    if (it == index_.end())
        return std::nullopt;
    return entries_[it->second].second;
}

void CFieldMap::Clear() {
    entries_.clear();
    index_.clear();
}
