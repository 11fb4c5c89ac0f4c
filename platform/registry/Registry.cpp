// The registry functions over the registry store. A key handle holds its hive, the path of names
// below the hive's root and its access rights; every call resolves the path again, so a handle
// sees changes made by other handles and processes, and a key deleted meanwhile gives
// ERROR_KEY_DELETED. HKEY_CLASSES_ROOT reads HKCU\Software\Classes first, then
// HKLM\Software\Classes; its writes go to HKLM (as registration does) and its deletions to both.
#include "registry/Registry.h"

#include "core/Text.h"
#include "registry/StoreLocations.h"
#include "registry/ValueCodec.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

using registry::KeyNode;
using registry::RegistryStore;
using registry::ValueEntry;
using Path = std::vector<std::string>;

enum class Hive { User, Machine, Classes };

struct KeyHandle {
    Hive hive;
    Path path;
    REGSAM sam;
};

std::mutex gHandleMutex;
std::unordered_set<KeyHandle*> gHandles;

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

bool ResolveHandle(HKEY key, KeyHandle& out) {
    if (key == HKEY_CURRENT_USER) {
        out = {Hive::User, {}, KEY_ALL_ACCESS};
        return true;
    }
    if (key == HKEY_LOCAL_MACHINE) {
        out = {Hive::Machine, {}, KEY_ALL_ACCESS};
        return true;
    }
    if (key == HKEY_CLASSES_ROOT) {
        out = {Hive::Classes, {}, KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard lock(gHandleMutex);
    auto* h = reinterpret_cast<KeyHandle*>(key);
    if (!h || !gHandles.count(h))
        return false;
    out = *h;
    return true;
}

HKEY NewHandle(Hive hive, Path path, REGSAM sam) {
    auto* h = new (std::nothrow) KeyHandle{hive, std::move(path), sam};
    if (!h)
        return nullptr;
    std::lock_guard lock(gHandleMutex);
    gHandles.insert(h);
    return reinterpret_cast<HKEY>(h);
}

bool ValidName(std::string_view name) {
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Splits "A\B\C" into names (empty levels are skipped). False for names the file cannot hold.
bool SplitSubKey(std::string_view sub, Path& out) {
    std::size_t start = 0;
    while (start <= sub.size()) {
        auto end = sub.find('\\', start);
        if (end == std::string_view::npos)
            end = sub.size();
        auto part = sub.substr(start, end - start);
        if (!part.empty()) {
            if (!ValidName(part))
                return false;
            out.emplace_back(part);
        }
        start = end + 1;
    }
    return true;
}

struct Location {
    RegistryStore* store;
    Path path;
};

Path ClassesPath(const Path& p) {
    Path full{"Software", "Classes"};
    full.insert(full.end(), p.begin(), p.end());
    return full;
}

// Where reads look, in order.
std::vector<Location> ReadLocations(Hive hive, const Path& path) {
    switch (hive) {
    case Hive::User:
        return {{&registry::UserStore(), path}};
    case Hive::Machine:
        return {{&registry::MachineStore(), path}};
    case Hive::Classes:
        break;
    }
    return {{&registry::UserStore(), ClassesPath(path)}, {&registry::MachineStore(), ClassesPath(path)}};
}

Location WriteLocation(Hive hive, const Path& path) {
    if (hive == Hive::User)
        return {&registry::UserStore(), path};
    if (hive == Hive::Machine)
        return {&registry::MachineStore(), path};
    return {&registry::MachineStore(), ClassesPath(path)};
}

bool KeyExists(Hive hive, const Path& path) {
    if (path.empty())
        return true;
    bool found = false;
    for (auto& loc : ReadLocations(hive, path)) {
        loc.store->Read([&](const KeyNode& root) { found = found || root.Find(loc.path) != nullptr; });
        if (found)
            return true;
    }
    return false;
}

// ---- text of names, for the A (UTF-8) and W (UTF-16) functions ----

std::string NameOf(const char* s) {
    return s ? std::string(s) : std::string();
}
std::string NameOf(const char16_t* s) {
    if (!s)
        return {};
    std::u16string_view v(s);
    return core::Utf16ToUtf8(v);
}
template <typename C> std::basic_string<C> Outward(const std::string& utf8);
template <> std::string Outward<char>(const std::string& utf8) {
    return utf8;
}
template <> std::u16string Outward<char16_t>(const std::string& utf8) {
    return core::Utf8ToUtf16(utf8);
}

// ---- the operations ----

LONG CreateKey(HKEY root, const std::string& sub, REGSAM sam, PHKEY result, DWORD* disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle parent;
    if (!ResolveHandle(root, parent))
        return ERROR_INVALID_HANDLE;
    Path full = parent.path;
    if (!SplitSubKey(sub, full))
        return ERROR_INVALID_PARAMETER;
    if (!KeyExists(parent.hive, parent.path))
        return ERROR_KEY_DELETED;
    DWORD how = REG_OPENED_EXISTING_KEY;
    if (!KeyExists(parent.hive, full)) {
        if (!(parent.sam & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        Location loc = WriteLocation(parent.hive, full);
        LONG r = loc.store->Modify([&](KeyNode& node, bool& changed) {
            KeyNode* k = &node;
            for (const auto& part : loc.path) {
                KeyNode* next = k->FindSubKey(part);
                if (!next) {
                    next = &k->EnsureSubKey(part);
                    changed = true;
                }
                k = next;
            }
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS)
            return r;
        how = REG_CREATED_NEW_KEY;
    }
    HKEY h = NewHandle(parent.hive, std::move(full), sam);
    if (!h)
        return ERROR_NOT_ENOUGH_MEMORY;
    *result = h;
    if (disposition)
        *disposition = how;
    return ERROR_SUCCESS;
}

LONG OpenKey(HKEY root, const std::string& sub, REGSAM sam, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle parent;
    if (!ResolveHandle(root, parent))
        return ERROR_INVALID_HANDLE;
    Path full = parent.path;
    if (!SplitSubKey(sub, full))
        return ERROR_FILE_NOT_FOUND;
    if (!KeyExists(parent.hive, full))
        return parent.path.empty() || KeyExists(parent.hive, parent.path) ? ERROR_FILE_NOT_FOUND
                                                                          : ERROR_KEY_DELETED;
    HKEY h = NewHandle(parent.hive, std::move(full), sam);
    if (!h)
        return ERROR_NOT_ENOUGH_MEMORY;
    *result = h;
    return ERROR_SUCCESS;
}

LONG SetValue(HKEY key, const std::string& name, DWORD type, const BYTE* data, DWORD size, bool wide) {
    KeyHandle h;
    if (!ResolveHandle(key, h))
        return ERROR_INVALID_HANDLE;
    if (!(h.sam & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!ValidName(name) || (!data && size))
        return ERROR_INVALID_PARAMETER;
    ValueEntry v;
    v.name = name;
    if (!registry::ValueCodec::Decode(type, std::span<const BYTE>(data, data ? size : 0), wide, v))
        return ERROR_INVALID_PARAMETER;
    if (!KeyExists(h.hive, h.path))
        return ERROR_KEY_DELETED;
    Location loc = WriteLocation(h.hive, h.path);
    return loc.store->Modify([&](KeyNode& root, bool& changed) {
        KeyNode* k = &root;
        bool created = false;
        for (const auto& part : loc.path) {
            KeyNode* sub = k->FindSubKey(part);
            created = created || !sub;
            k = sub ? sub : &k->EnsureSubKey(part); // HKCR: a key seen only in HKCU gets its HKLM twin here
        }
        // The same data again (a component registered at every start) leaves the file alone.
        const ValueEntry* old = k->FindValue(v.name);
        if (!created && old && old->type == v.type && old->strings == v.strings && old->bytes == v.bytes)
            return ERROR_SUCCESS;
        k->SetValue(v);
        changed = true;
        return ERROR_SUCCESS;
    });
}

// Copies `bytes` out under the platform's size rules.
LONG DeliverData(const std::vector<BYTE>& bytes, BYTE* data, DWORD* size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = DWORD(bytes.size());
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (needed)
            std::memcpy(data, bytes.data(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

LONG QueryValue(HKEY key, const std::string& name, DWORD* type, BYTE* data, DWORD* size, bool wide) {
    KeyHandle h;
    if (!ResolveHandle(key, h))
        return ERROR_INVALID_HANDLE;
    if (!(h.sam & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    bool keyFound = h.path.empty();
    std::optional<ValueEntry> found;
    for (auto& loc : ReadLocations(h.hive, h.path)) {
        loc.store->Read([&](const KeyNode& root) {
            if (const KeyNode* k = root.Find(loc.path)) {
                keyFound = true;
                if (const ValueEntry* v = k->FindValue(name))
                    found = *v;
            }
        });
        if (found)
            break;
    }
    if (!found)
        return keyFound ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    if (type)
        *type = found->type;
    return DeliverData(registry::ValueCodec::Encode(*found, wide), data, size);
}

LONG DeleteValue(HKEY key, const std::string& name) {
    KeyHandle h;
    if (!ResolveHandle(key, h))
        return ERROR_INVALID_HANDLE;
    if (!(h.sam & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    bool removed = false;
    for (auto& loc : ReadLocations(h.hive, h.path)) {
        LONG r = loc.store->Modify([&](KeyNode& root, bool& changed) {
            if (KeyNode* k = root.Find(loc.path))
                changed = k->RemoveValue(name);
            removed = removed || changed;
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS)
            return r;
    }
    return removed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG DeleteKey(HKEY key, const std::string& sub, bool tree) {
    KeyHandle h;
    if (!ResolveHandle(key, h))
        return ERROR_INVALID_HANDLE;
    if (!(h.sam & kWriteRights))
        return ERROR_ACCESS_DENIED;
    Path full = h.path;
    if (!SplitSubKey(sub, full))
        return ERROR_FILE_NOT_FOUND;
    bool contentsOnly = tree && full.size() == h.path.size(); // RegDeleteTree(key, null): empties key
    if (full.empty() && !contentsOnly)
        return ERROR_ACCESS_DENIED; // a hive's root cannot be deleted
    bool found = false;
    LONG failure = ERROR_SUCCESS;
    for (auto& loc : ReadLocations(h.hive, full)) {
        LONG r = loc.store->Modify([&](KeyNode& root, bool& changed) {
            KeyNode* target = root.Find(loc.path);
            if (!target)
                return ERROR_SUCCESS;
            found = true;
            if (contentsOnly) {
                changed = !target->Values().empty() || !target->SubKeys().empty();
                target->Clear();
                return ERROR_SUCCESS;
            }
            if (!tree && !target->SubKeys().empty())
                return ERROR_ACCESS_DENIED;
            Path parentPath(loc.path.begin(), loc.path.end() - 1);
            changed = root.Find(parentPath)->RemoveSubKey(loc.path.back());
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS)
            failure = r;
    }
    if (failure != ERROR_SUCCESS)
        return failure;
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Names of the subkeys (or values) over every read location, each name once, in order.
template <typename Collect> LONG Gather(HKEY key, REGSAM need, Collect collect) {
    KeyHandle h;
    if (!ResolveHandle(key, h))
        return ERROR_INVALID_HANDLE;
    if (!(h.sam & need))
        return ERROR_ACCESS_DENIED;
    bool keyFound = h.path.empty();
    for (auto& loc : ReadLocations(h.hive, h.path))
        loc.store->Read([&](const KeyNode& root) {
            if (const KeyNode* k = root.Find(loc.path)) {
                keyFound = true;
                collect(*k);
            }
        });
    return keyFound ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

bool Listed(const std::vector<std::string>& names, const std::string& n) {
    for (const auto& x : names)
        if (core::EqualsIgnoreCaseAscii(x, n))
            return true;
    return false;
}

template <typename C> LONG PutName(const std::string& utf8, C* name, DWORD* nameLength) {
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    auto text = Outward<C>(utf8);
    if (text.size() + 1 > *nameLength)
        return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), (text.size() + 1) * sizeof(C));
    *nameLength = DWORD(text.size());
    return ERROR_SUCCESS;
}

template <typename C> LONG EnumKey(HKEY key, DWORD index, C* name, DWORD* nameLength) {
    std::vector<std::string> names;
    LONG r = Gather(key, KEY_ENUMERATE_SUB_KEYS, [&](const KeyNode& k) {
        for (const auto& sub : k.SubKeys())
            if (!Listed(names, sub->Name()))
                names.push_back(sub->Name());
    });
    if (r != ERROR_SUCCESS)
        return r;
    if (index >= names.size())
        return ERROR_NO_MORE_ITEMS;
    return PutName(names[index], name, nameLength);
}

template <typename C>
LONG EnumValue(HKEY key, DWORD index, C* name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* dataSize) {
    std::vector<std::string> names;
    std::vector<ValueEntry> values;
    LONG r = Gather(key, KEY_QUERY_VALUE, [&](const KeyNode& k) {
        for (const auto& v : k.Values())
            if (!Listed(names, v.name)) {
                names.push_back(v.name);
                values.push_back(v);
            }
    });
    if (r != ERROR_SUCCESS)
        return r;
    if (index >= values.size())
        return ERROR_NO_MORE_ITEMS;
    r = PutName(values[index].name, name, nameLength);
    if (r != ERROR_SUCCESS)
        return r;
    if (type)
        *type = values[index].type;
    return DeliverData(registry::ValueCodec::Encode(values[index], sizeof(C) == 2), data, dataSize);
}

} // namespace

LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD, char16_t*, DWORD, REGSAM sam, void*,
                     PHKEY result, DWORD* disposition) {
    return CreateKey(root, NameOf(subKey), sam, result, disposition);
}
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD, char*, DWORD, REGSAM sam, void*, PHKEY result,
                     DWORD* disposition) {
    return CreateKey(root, NameOf(subKey), sam, result, disposition);
}
LONG RegOpenKeyExW(HKEY root, const char16_t* subKey, DWORD, REGSAM sam, PHKEY result) {
    return OpenKey(root, NameOf(subKey), sam, result);
}
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, REGSAM sam, PHKEY result) {
    return OpenKey(root, NameOf(subKey), sam, result);
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    auto* h = reinterpret_cast<KeyHandle*>(key);
    {
        std::lock_guard lock(gHandleMutex);
        if (!h || !gHandles.erase(h))
            return ERROR_INVALID_HANDLE;
    }
    delete h;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return SetValue(key, NameOf(name), type, data, size, true);
}
LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return SetValue(key, NameOf(name), type, data, size, false);
}
LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    return QueryValue(key, NameOf(name), type, data, size, true);
}
LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    return QueryValue(key, NameOf(name), type, data, size, false);
}
LONG RegDeleteValueW(HKEY key, const char16_t* name) {
    return DeleteValue(key, NameOf(name));
}
LONG RegDeleteValueA(HKEY key, const char* name) {
    return DeleteValue(key, NameOf(name));
}
LONG RegDeleteKeyW(HKEY key, const char16_t* subKey) {
    return DeleteKey(key, NameOf(subKey), false);
}
LONG RegDeleteKeyA(HKEY key, const char* subKey) {
    return DeleteKey(key, NameOf(subKey), false);
}
LONG RegDeleteTreeW(HKEY key, const char16_t* subKey) {
    return DeleteKey(key, NameOf(subKey), true);
}
LONG RegDeleteTreeA(HKEY key, const char* subKey) {
    return DeleteKey(key, NameOf(subKey), true);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD*, char16_t*, DWORD*,
                   void*) {
    return EnumKey(key, index, name, nameLength);
}
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char*, DWORD*, void*) {
    return EnumKey(key, index, name, nameLength);
}
LONG RegEnumValueW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize) {
    return EnumValue(key, index, name, nameLength, type, data, dataSize);
}
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize) {
    return EnumValue(key, index, name, nameLength, type, data, dataSize);
}
