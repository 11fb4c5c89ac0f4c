// Registration of a control library: the keys of a control class and of the application
// identifier, removed again by unregistration.
#include "TestControl.h"

#include "activex/Registration.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

namespace {

std::string Value(const std::string& path, const char* name = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    char buf[512] = {};
    DWORD size = sizeof buf - 1;
    LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? std::string(buf) : "<none>";
}

TEST(AxRegistration, KeysOfAControlAndTheApplication) {
    ax::LibraryIdentity lib{ax::TypeLibraryInfo{}, "Controls", "Controls.DLL"};
    const ax::ClassDesc* classes[] = {&axtest::CTestControl::Class()};
    ASSERT_EQ(ax::RegisterControlLibrary(lib, classes, "/opt/lib/libtest.so"), S_OK);
    const std::string id = core::GuidToString(axtest::CLSID_TestControl), base = "CLSID\\" + id;
    const std::string appid = "{26E41B01-1765-43BB-83A2-926F1491BC69}";
    const std::pair<std::pair<std::string, const char*>, std::string> expected[] = {
        {{"AxTest.TestControl.1", nullptr}, "CTestControl Object"},
        {{"AxTest.TestControl.1\\CLSID", nullptr}, id},
        {{"AxTest.TestControl", nullptr}, "CTestControl Object"},
        {{"AxTest.TestControl\\CurVer", nullptr}, "AxTest.TestControl.1"},
        {{base, nullptr}, "CTestControl Object"},
        {{base, "AppID"}, appid},
        {{base + "\\ProgID", nullptr}, "AxTest.TestControl.1"},
        {{base + "\\VersionIndependentProgID", nullptr}, "AxTest.TestControl"},
        {{base + "\\InprocServer32", nullptr}, "/opt/lib/libtest.so"},
        {{base + "\\InprocServer32", "ThreadingModel"}, "apartment"},
        {{base + "\\TypeLib", nullptr}, appid},
        {{base + "\\ToolboxBitmap32", nullptr}, "/opt/lib/libtest.so, 1"},
        {{base + "\\MiscStatus", nullptr}, "0"},
        {{base + "\\MiscStatus\\1", nullptr}, "131473"},
        {{base + "\\Version", nullptr}, "1.0"},
        {{base + "\\Control", nullptr}, "<none>"},
        {{"AppID\\" + appid, nullptr}, "Controls"},
        {{"AppID\\Controls.DLL", "AppID"}, appid},
    };
    for (const auto& [where, value] : expected)
        EXPECT_EQ(Value(where.first, where.second), value) << where.first;
    ASSERT_EQ(ax::UnregisterControlLibrary(lib, classes), S_OK);
    for (const std::string& gone : {std::string("AxTest.TestControl.1"), std::string("AxTest.TestControl"), base,
                                    "AppID\\" + appid, std::string("AppID\\Controls.DLL")})
        EXPECT_EQ(Value(gone), "<missing>") << gone;
}

TEST(AxRegistration, ClassObjects) {
    const ax::ClassDesc* classes[] = {&axtest::CTestControl::Class()};
    ComPtr<IClassFactory> f;
    EXPECT_EQ(ax::ControlClassObject(classes, axtest::CLSID_TestControl, uuidof<IClassFactory>(), f.GetVoidAddress()),
              S_OK);
    ComPtr<IDispatch> d;
    ASSERT_EQ(f->CreateInstance(nullptr, uuidof<IDispatch>(), d.GetVoidAddress()), S_OK);
    EXPECT_EQ(ax::ControlClassObject(classes, axtest::IID_ITestControl, uuidof<IClassFactory>(), f.GetVoidAddress()),
              CLASS_E_CLASSNOTAVAILABLE);
}

} // namespace
