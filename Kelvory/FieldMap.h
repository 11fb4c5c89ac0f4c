// CFieldMap: the document's named text fields. Names compare exactly; entries keep the order in
// which their names first appeared, and a name set again keeps its place with the new value.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CFieldMap {
public:
    using Entry = std::pair<std::u16string, std::u16string>;

    void Set(const std::u16string& name, const std::u16string& value);
    std::optional<std::u16string> Get(const std::u16string& name) const;
    bool Contains(const std::u16string& name) const { return index_.count(name) != 0; }
    void Clear();
    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, std::size_t> index_;
};
