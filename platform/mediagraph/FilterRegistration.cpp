// Filter registration in the registry store.
#include "mediagraph/FilterRegistration.h"

#include "core/Text.h"
#include "mediagraph/Uuids.h"
#include "registry/Registry.h"

#include <string>

namespace mg {
namespace {

std::u16string InstanceKey(REFCLSID category) {
    return u"CLSID\\" + core::GuidToU16String(category) + u"\\Instance";
}

class Key {
public:
    ~Key() {
        if (h_)
            RegCloseKey(h_);
    }
    HKEY* Out() { return &h_; }
    HKEY Get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

LONG SetString(HKEY k, const char16_t* name, const std::u16string& v) {
    return RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), DWORD((v.size() + 1) * sizeof(char16_t)));
}

LONG SetDword(HKEY k, const char16_t* name, DWORD v) {
    return RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

std::u16string GetString(HKEY k, const char16_t* name, DWORD wantType = REG_SZ) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != wantType || size < 2)
        return {};
    std::u16string v(size / sizeof(char16_t), u'\0');
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(v.data()), &size) != ERROR_SUCCESS)
        return {};
    v.resize(size / sizeof(char16_t));
    if (wantType == REG_SZ)
        while (!v.empty() && v.back() == u'\0')
            v.pop_back();
    return v;
}

DWORD GetDword(HKEY k, const char16_t* name) {
    DWORD type = 0, v = 0, size = sizeof v;
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS || type != REG_DWORD)
        return 0;
    return v;
}

std::vector<std::u16string> SubKeys(HKEY k) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD len = 256;
        if (RegEnumKeyExW(k, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, len);
    }
    return names;
}

HRESULT FromLong(LONG r) { return r == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(DWORD(r)); }

} // namespace

HRESULT RegisterFilter(const RegisteredFilter& f) {
    // The category itself.
    {
        Key cat;
        std::u16string path = InstanceKey(CLSID_ActiveMovieCategories) + u"\\" + core::GuidToU16String(f.category);
        LONG r = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, cat.Out(), nullptr);
        if (r != ERROR_SUCCESS)
            return FromLong(r);
        SetString(cat.Get(), u"CLSID", core::GuidToU16String(f.category));
    }
    std::u16string path = InstanceKey(f.category) + u"\\" + core::GuidToU16String(f.clsid);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str()); // no pins left over from an older version
    Key k;
    LONG r = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.Out(), nullptr);
    if (r != ERROR_SUCCESS)
        return FromLong(r);
    if ((r = SetString(k.Get(), u"FriendlyName", f.name)) != ERROR_SUCCESS ||
        (r = SetString(k.Get(), u"CLSID", core::GuidToU16String(f.clsid))) != ERROR_SUCCESS ||
        (r = SetDword(k.Get(), u"Merit", f.merit)) != ERROR_SUCCESS)
        return FromLong(r);
    for (std::size_t i = 0; i < f.pins.size(); ++i) {
        const RegisteredPin& p = f.pins[i];
        Key pk;
        std::u16string sub = u"Pins\\" + core::Utf8ToUtf16(std::to_string(i));
        r = RegCreateKeyExW(k.Get(), sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, pk.Out(), nullptr);
        if (r != ERROR_SUCCESS)
            return FromLong(r);
        std::u16string types;
        for (const RegisteredPinType& t : p.types)
            types += core::GuidToU16String(t.major) + u"/" + core::GuidToU16String(t.sub) + u'\0';
        types += u'\0';
        SetString(pk.Get(), u"Name", p.name);
        SetDword(pk.Get(), u"Direction", p.output ? 1 : 0);
        SetDword(pk.Get(), u"Rendered", p.rendered ? 1 : 0);
        r = RegSetValueExW(pk.Get(), u"Types", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(types.data()),
                           DWORD(types.size() * sizeof(char16_t)));
        if (r != ERROR_SUCCESS)
            return FromLong(r);
    }
    return S_OK;
}

HRESULT UnregisterFilter(REFCLSID category, REFCLSID clsid) {
    std::u16string path = InstanceKey(category) + u"\\" + core::GuidToU16String(clsid);
    LONG r = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : FromLong(r);
}

HRESULT RegisterFilters(const std::vector<RegisteredFilter>& filters) {
    for (const RegisteredFilter& f : filters) {
        HRESULT hr = RegisterFilter(f);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT UnregisterFilters(const std::vector<RegisteredFilter>& filters) {
    HRESULT result = S_OK;
    for (const RegisteredFilter& f : filters) {
        HRESULT hr = UnregisterFilter(f.category, f.clsid);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

std::vector<RegisteredFilter> ReadRegisteredFilters(REFCLSID category) {
    std::vector<RegisteredFilter> list;
    Key inst;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, InstanceKey(category).c_str(), 0, KEY_READ, inst.Out()) != ERROR_SUCCESS)
        return list;
    for (const std::u16string& name : SubKeys(inst.Get())) {
        Key k;
        if (RegOpenKeyExW(inst.Get(), name.c_str(), 0, KEY_READ, k.Out()) != ERROR_SUCCESS)
            continue;
        RegisteredFilter f;
        f.category = category;
        auto clsid = core::GuidFromString(GetString(k.Get(), u"CLSID"));
        if (!clsid)
            clsid = core::GuidFromString(name);
        if (!clsid)
            continue;
        f.clsid = *clsid;
        f.name = GetString(k.Get(), u"FriendlyName");
        f.merit = GetDword(k.Get(), u"Merit");
        Key pins;
        if (RegOpenKeyExW(k.Get(), u"Pins", 0, KEY_READ, pins.Out()) == ERROR_SUCCESS) {
            for (const std::u16string& pn : SubKeys(pins.Get())) {
                Key pk;
                if (RegOpenKeyExW(pins.Get(), pn.c_str(), 0, KEY_READ, pk.Out()) != ERROR_SUCCESS)
                    continue;
                RegisteredPin p;
                p.name = GetString(pk.Get(), u"Name");
                p.output = GetDword(pk.Get(), u"Direction") == 1;
                p.rendered = GetDword(pk.Get(), u"Rendered") != 0;
                std::u16string types = GetString(pk.Get(), u"Types", REG_MULTI_SZ);
                std::size_t pos = 0;
                while (pos < types.size()) {
                    std::size_t end = types.find(u'\0', pos);
                    if (end == std::u16string::npos)
                        end = types.size();
                    std::u16string item = types.substr(pos, end - pos);
                    pos = end + 1;
                    std::size_t slash = item.find(u'/');
                    if (slash == std::u16string::npos)
                        continue;
                    auto major = core::GuidFromString(std::u16string_view(item).substr(0, slash));
                    auto sub = core::GuidFromString(std::u16string_view(item).substr(slash + 1));
                    if (major && sub)
                        p.types.push_back({*major, *sub});
                }
                f.pins.push_back(std::move(p));
            }
        }
        list.push_back(std::move(f));
    }
    return list;
}

std::vector<RegisteredFilter> ReadAllRegisteredFilters() {
    std::vector<RegisteredFilter> all = ReadRegisteredFilters(CLSID_LegacyAmFilterCategory);
    Key cats;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, InstanceKey(CLSID_ActiveMovieCategories).c_str(), 0, KEY_READ, cats.Out()) == ERROR_SUCCESS) {
        for (const std::u16string& name : SubKeys(cats.Get())) {
            auto cat = core::GuidFromString(name);
            if (!cat || *cat == CLSID_LegacyAmFilterCategory)
                continue;
            for (RegisteredFilter& f : ReadRegisteredFilters(*cat))
                all.push_back(std::move(f));
        }
    }
    return all;
}

} // namespace mg
