// One key of a registry hive in memory: its name (original case), its values and its subkeys,
// both kept in the order in which they were first created. Names compare case-insensitively.
#pragma once

#include "core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

// A typed value. String types (REG_SZ, REG_EXPAND_SZ: one element; REG_MULTI_SZ: any number)
// keep their text as UTF-8 without terminators in `strings`; every other type keeps its bytes.
struct ValueEntry {
    std::string name; // "" is the key's default value
    DWORD type = 0;
    std::vector<std::string> strings;
    std::vector<BYTE> bytes;

    static bool IsStringType(DWORD type);
};

class KeyNode {
public:
    explicit KeyNode(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    KeyNode* FindSubKey(std::string_view name);
    const KeyNode* FindSubKey(std::string_view name) const;
    // The existing subkey of that name, or a new one appended last.
    KeyNode& EnsureSubKey(std::string_view name);
    bool RemoveSubKey(std::string_view name);
    const std::vector<std::unique_ptr<KeyNode>>& SubKeys() const { return subKeys_; }

    ValueEntry* FindValue(std::string_view name);
    const ValueEntry* FindValue(std::string_view name) const;
    // Replaces the data of an existing value (keeping its place and name) or appends it.
    void SetValue(ValueEntry value);
    bool RemoveValue(std::string_view name);
    const std::vector<ValueEntry>& Values() const { return values_; }

    // Descends a path of names; null when a level is missing.
    KeyNode* Find(const std::vector<std::string>& path);
    const KeyNode* Find(const std::vector<std::string>& path) const;
    void Clear();

private:
    std::string name_;
    std::vector<ValueEntry> values_;
    std::vector<std::unique_ptr<KeyNode>> subKeys_;
};

} // namespace registry
