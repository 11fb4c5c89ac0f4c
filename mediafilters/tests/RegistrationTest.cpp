// Self-registration of the filter library through regsvr: the class keys and the filter-category
// entries with names, merits and pins, creation by class identifier, and complete removal.
#include "FilterHarness.h"
#include "FilterTable.h"

#include "com/Com.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wbtest;

namespace {

std::string Bin(const std::string& name) { return std::string(std::getenv("SUITE_BIN_DIR")) + "/" + name; }

std::string InstanceKey(REFCLSID clsid) {
    return "CLSID\\" + core::GuidToString(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + core::GuidToString(clsid);
}

bool KeyExists(const std::string& path) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

std::string Text(const std::string& path, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return "<no key>";
    char buf[256] = {};
    DWORD size = sizeof buf - 1;
    LONG r = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

DWORD Number(const std::string& path, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    DWORD v = 0, size = sizeof v;
    LONG r = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? v : 0xDEADBEEF;
}

} // namespace

TEST(Registration, RegsvrWritesEveryBuiltFilterAndUnregisterRemovesAllTwelve) {
    std::string lib = Bin("libWexbridge.so");
    ASSERT_EQ(RunCommand(Bin("regsvr") + " -s " + lib + " 2>&1"), 0);
    for (const auto& e : wexbridge::FilterTable()) {
        std::string key = InstanceKey(e.setup.clsid);
        std::string id = core::GuidToString(e.setup.clsid);
        if (!e.create) {
            EXPECT_FALSE(KeyExists(key)) << id;
            continue;
        }
        EXPECT_EQ(Text(key, "FriendlyName"), core::Utf16ToUtf8(e.setup.name));
        EXPECT_EQ(Number(key, "Merit"), e.setup.merit);
        EXPECT_EQ(Text("CLSID\\" + id + "\\InprocServer32", "ThreadingModel"), "Both");
        EXPECT_EQ(Text("CLSID\\" + id + "\\InprocServer32", nullptr).find("libWexbridge.so") != std::string::npos, true);
        for (std::size_t p = 0; p < e.setup.pins.size(); ++p) {
            std::string pk = key + "\\Pins\\0" + std::to_string(p);
            EXPECT_EQ(Text(pk, "Name"), core::Utf16ToUtf8(e.setup.pins[p].name));
            EXPECT_EQ(Number(pk, "Direction"), e.setup.pins[p].output ? 1u : 0u);
            EXPECT_EQ(Text(pk + "\\Types\\00", "Major"), core::GuidToString(e.setup.pins[p].types[0].first));
        }
        if (e.setup.pins.empty()) {
            EXPECT_FALSE(KeyExists(key + "\\Pins"));
        }
        ComPtr<IBaseFilter> f;
        EXPECT_EQ(com::CreateInstance(e.setup.clsid, f), S_OK) << id;
        if (f) {
            FILTER_INFO info{};
            f->QueryFilterInfo(&info);
            if (info.pGraph)
                info.pGraph->Release();
        }
    }
    // The table's names and merits.
    const auto& t = wexbridge::FilterTable();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(std::u16string(t[6].setup.name), u"CDDA Source");
    EXPECT_EQ(std::u16string(t[10].setup.name), u"Wave Writer");
    EXPECT_EQ(t[9].setup.merit, 0x400000u);
    EXPECT_EQ(t[3].setup.merit, 0x200000u);

    ASSERT_EQ(RunCommand(Bin("regsvr") + " -s -u " + lib + " 2>&1"), 0);
    for (const auto& e : t) {
        EXPECT_FALSE(KeyExists(InstanceKey(e.setup.clsid)));
        EXPECT_FALSE(KeyExists("CLSID\\" + core::GuidToString(e.setup.clsid)));
    }
}
