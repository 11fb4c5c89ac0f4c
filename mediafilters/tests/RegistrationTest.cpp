// Self-registration of the filter library through regsvr: the class keys and the filter-category
// entries with names, merits and pins, creation by class identifier, and complete removal.
#include "FilterHarness.h"
#include "FilterTable.h"

#include "com/Com.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/FilterRegistration.h"
#include "registry/Registry.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wbtest;

namespace {

std::string Bin(const std::string& name) {
    return std::string(std::getenv("SUITE_BIN_DIR")) + "/" + name;
}

std::string InstanceKey(REFCLSID clsid) {
    return "CLSID\\" + core::GuidToString(CLSID_LegacyAmFilterCategory) + "\\Instance\\" +
           core::GuidToString(clsid);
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

} // namespace

TEST(Registration, RegsvrWritesEveryBuiltFilterAndUnregisterRemovesAllTwelve) {
    std::string lib = Bin("libWexbridge.so");
    ASSERT_EQ(RunCommand(Bin("regsvr") + " -s " + lib + " 2>&1"), 0);
    auto registered = mg::ReadRegisteredFilters(CLSID_LegacyAmFilterCategory);
    std::string listing;
    RunCommand("env SUITE_REGISTRY_DIR='" + std::string(std::getenv("SUITE_REGISTRY_DIR")) + "' " +
                   Bin("graphtool") + " filters 2>&1",
               &listing);
    for (const auto& e : wexbridge::FilterTable()) {
        std::string id = core::GuidToString(e.setup.clsid);
        auto it = std::find_if(registered.begin(), registered.end(),
                               [&](const mg::RegisteredFilter& r) { return r.clsid == e.setup.clsid; });
        if (!e.create) { // classes of this library that are not built yet are not registered
            EXPECT_EQ(it, registered.end()) << id;
            EXPECT_FALSE(KeyExists("CLSID\\" + id));
            continue;
        }
        ASSERT_NE(it, registered.end()) << id;
        EXPECT_EQ(it->name, e.setup.name);
        EXPECT_EQ(it->merit, e.setup.merit);
        ASSERT_EQ(it->pins.size(), e.setup.pins.size()) << id;
        for (std::size_t p = 0; p < e.setup.pins.size(); ++p) {
            EXPECT_EQ(it->pins[p].name, e.setup.pins[p].name);
            EXPECT_EQ(it->pins[p].output, e.setup.pins[p].output);
            EXPECT_EQ(it->pins[p].rendered, e.setup.pins[p].rendered);
            ASSERT_EQ(it->pins[p].types.size(), 1u);
            EXPECT_EQ(it->pins[p].types[0].major, e.setup.pins[p].types[0].first);
            EXPECT_EQ(it->pins[p].types[0].sub, e.setup.pins[p].types[0].second);
        }
        EXPECT_NE(listing.find(id + "  " + core::Utf16ToUtf8(e.setup.name)), std::string::npos) << listing;
        EXPECT_EQ(Text("CLSID\\" + id + "\\InprocServer32", "ThreadingModel"), "Both");
        EXPECT_NE(Text("CLSID\\" + id + "\\InprocServer32", nullptr).find("libWexbridge.so"),
                  std::string::npos);
        ComPtr<IBaseFilter> f;
        EXPECT_EQ(com::CreateInstance(e.setup.clsid, f), S_OK) << id;
    }
    // The table's names and merits.
    const auto& t = wexbridge::FilterTable();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(std::u16string(t[6].setup.name), u"CDDA Source");
    EXPECT_EQ(std::u16string(t[10].setup.name), u"Wave Writer");
    EXPECT_EQ(t[9].setup.merit, 0x400000u);
    EXPECT_EQ(t[3].setup.merit, 0x200000u);
    EXPECT_NE(listing.find("merit 0x400000"), std::string::npos);

    ASSERT_EQ(RunCommand(Bin("regsvr") + " -s -u " + lib + " 2>&1"), 0);
    for (const auto& e : t) {
        EXPECT_FALSE(KeyExists(InstanceKey(e.setup.clsid)));
        EXPECT_FALSE(KeyExists("CLSID\\" + core::GuidToString(e.setup.clsid)));
    }
    EXPECT_TRUE(mg::ReadRegisteredFilters(CLSID_LegacyAmFilterCategory).empty());
}
