// Writing and removing the filter-category entries of the registry store.
#include "FilterRegistration.h"

#include "core/Text.h"
#include "mediagraph/Uuids.h"
#include "registry/Registry.h"

#include <string>

namespace wexbridge {

namespace {

std::string InstanceKey(REFCLSID clsid) {
    return "CLSID\\" + core::GuidToString(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + core::GuidToString(clsid);
}

std::string Position(std::size_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

class Key {
public:
    explicit Key(const std::string& path) {
        ok_ = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    ~Key() {
        if (ok_)
            RegCloseKey(key_);
    }
    bool Text(const char* name, const std::string& value) {
        return ok_ && RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     DWORD(value.size() + 1)) == ERROR_SUCCESS;
    }
    bool Number(const char* name, DWORD value) {
        return ok_ && RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                          ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
    bool ok_ = false;
};

} // namespace

HRESULT RegisterFilter(const FilterSetup& filter) {
    UnregisterFilter(filter.clsid); // no pins left over from an older registration
    std::string base = InstanceKey(filter.clsid);
    Key k(base);
    bool ok = k.Text("FriendlyName", core::Utf16ToUtf8(filter.name)) &&
              k.Text("CLSID", core::GuidToString(filter.clsid)) && k.Number("Merit", filter.merit);
    for (std::size_t p = 0; ok && p < filter.pins.size(); ++p) {
        const PinSetup& pin = filter.pins[p];
        std::string pinPath = base + "\\Pins\\" + Position(p);
        Key pk(pinPath);
        ok = pk.Text("Name", core::Utf16ToUtf8(pin.name)) && pk.Number("Direction", pin.output ? 1 : 0) &&
             pk.Number("Rendered", pin.rendered ? 1 : 0);
        for (std::size_t t = 0; ok && t < pin.types.size(); ++t) {
            Key tk(pinPath + "\\Types\\" + Position(t));
            ok = tk.Text("Major", core::GuidToString(pin.types[t].first)) &&
                 tk.Text("Subtype", core::GuidToString(pin.types[t].second));
        }
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterFilter(REFCLSID clsid) {
    LONG r = RegDeleteTreeA(HKEY_CLASSES_ROOT, InstanceKey(clsid).c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

} // namespace wexbridge
