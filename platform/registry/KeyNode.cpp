// One key of a registry hive in memory.
#include "registry/KeyNode.h"

#include "core/Text.h"
#include "registry/Registry.h"

#include <algorithm>

namespace registry {

bool ValueEntry::IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

KeyNode* KeyNode::FindSubKey(std::string_view name) {
    for (auto& k : subKeys_)
        if (core::EqualsIgnoreCaseAscii(k->name_, name))
            return k.get();
    return nullptr;
}

const KeyNode* KeyNode::FindSubKey(std::string_view name) const {
    return const_cast<KeyNode*>(this)->FindSubKey(name);
}

KeyNode& KeyNode::EnsureSubKey(std::string_view name) {
    if (KeyNode* k = FindSubKey(name))
        return *k;
    subKeys_.push_back(std::make_unique<KeyNode>(std::string(name)));
    return *subKeys_.back();
}

bool KeyNode::RemoveSubKey(std::string_view name) {
    auto it = std::find_if(subKeys_.begin(), subKeys_.end(),
                           [&](const auto& k) { return core::EqualsIgnoreCaseAscii(k->name_, name); });
    if (it == subKeys_.end())
        return false;
    subKeys_.erase(it);
    return true;
}

ValueEntry* KeyNode::FindValue(std::string_view name) {
    for (auto& v : values_)
        if (core::EqualsIgnoreCaseAscii(v.name, name))
            return &v;
    return nullptr;
}

const ValueEntry* KeyNode::FindValue(std::string_view name) const {
    return const_cast<KeyNode*>(this)->FindValue(name);
}

void KeyNode::SetValue(ValueEntry value) {
    if (ValueEntry* v = FindValue(value.name)) {
        v->type = value.type;
        v->strings = std::move(value.strings);
        v->bytes = std::move(value.bytes);
        return;
    }
    values_.push_back(std::move(value));
}

bool KeyNode::RemoveValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& v) { return core::EqualsIgnoreCaseAscii(v.name, name); });
    if (it == values_.end())
        return false;
    values_.erase(it);
    return true;
}

KeyNode* KeyNode::Find(const std::vector<std::string>& path) {
    KeyNode* k = this;
    for (const auto& part : path) {
        k = k->FindSubKey(part);
        if (!k)
            return nullptr;
    }
    return k;
}

const KeyNode* KeyNode::Find(const std::vector<std::string>& path) const {
    return const_cast<KeyNode*>(this)->Find(path);
}

void KeyNode::Clear() {
    values_.clear();
    subKeys_.clear();
}

} // namespace registry
