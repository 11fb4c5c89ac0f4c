// The controls server's registration: the keys of all twelve classes and the application
// identifier after regsvr, and none of them after regsvr -u.
#include "ToolRunner.h"

#include "ClassTable.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys = {"AppID\\{26E41B01-1765-43BB-83A2-926F1491BC69}", "AppID\\Controls.DLL"};
    for (const ax::ClassDesc* c : controls::Classes()) {
        const std::string base = "CLSID\\" + core::GuidToString(c->clsid);
        keys.push_back(c->progId);
        keys.push_back(c->VersionIndependentProgId() + "\\CurVer");
        keys.push_back(base + "\\InprocServer32");
        keys.push_back(base + "\\TypeLib");
        keys.push_back(base + (c->isControl ? "\\MiscStatus\\1" : "\\Programmable"));
    }
    return keys;
}

TEST(ControlsRegistration, RegsvrWritesAndRemovesTheKeys) {
    using controlstest::Bin;
    const std::string lib = Bin("libcontrols.so");
    ASSERT_EQ(std::system((Bin("regsvr") + " -s " + lib).c_str()), 0);
    for (const auto& k : Keys())
        EXPECT_TRUE(KeyExists(k)) << k;
    ASSERT_EQ(std::system((Bin("regsvr") + " -u -s " + lib).c_str()), 0);
    for (const auto& k : Keys())
        EXPECT_FALSE(KeyExists(k)) << k;
}

} // namespace
