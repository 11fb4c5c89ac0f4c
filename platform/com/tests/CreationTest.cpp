// Object creation through the class table and the registry: a server registered with regsvr is
// created by class identifier and by ProgID, and is gone again after unregistration.
#include "TestObject.h"

#include "com/Com.h"
#include "core/ComObject.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

std::string Bin(const std::string& name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Runs regsvr with the given arguments; returns its exit status and what it wrote to stderr.
int RunRegsvr(const std::string& args, std::string* errors = nullptr) {
    std::string errFile = std::string(std::getenv("SUITE_REGISTRY_DIR")) + "/regsvr.err";
    int status = std::system((Bin("regsvr") + " " + args + " 2>" + errFile).c_str());
    if (errors) {
        FILE* f = std::fopen(errFile.c_str(), "r");
        char buf[1024] = {};
        if (f) {
            std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            buf[n] = 0;
            std::fclose(f);
        }
        *errors = buf;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every case gets its own store: cases run in parallel processes and register the same class.
class Creation : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(std::getenv("SUITE_TEST_DATA")) / ("com-" + std::string(info->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("SUITE_REGISTRY_DIR", dir_.c_str(), 1); // before the first registry call of this process
    }
    std::filesystem::path dir_;
};

LONG OriginOf(REFCLSID clsid, HRESULT* hr) {
    ComPtr<ITestObject> obj;
    *hr = com::CreateInstance(clsid, obj);
    LONG origin = 0;
    if (SUCCEEDED(*hr))
        obj->GetOrigin(&origin);
    return origin;
}

TEST_F(Creation, RegisteredServerIsFoundByClassIdAndProgIdUntilUnregistered) {
    std::string server = Bin("libcom_test_server.so");
    ASSERT_EQ(RunRegsvr("-s " + server), 0);

    HRESULT hr = E_FAIL;
    EXPECT_EQ(OriginOf(CLSID_TestObject, &hr), 1);
    EXPECT_EQ(hr, S_OK);

    for (const char16_t* progId : {u"Suite.TestObject.1", u"Suite.TestObject", u"suite.testobject"}) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_TestObject);
    }
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.GetVoidAddress()),
              S_OK);
    ComPtr<IUnknown> inner;
    ComPtr<IUnknown> outer;
    ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               outer.GetVoidAddress()),
              S_OK);
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, inner.GetVoidAddress()),
              CLASS_E_NOAGGREGATION);

    // The registry holds the library's absolute path.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT,
                            "CLSID\\{5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C12}\\InprocServer32", 0, KEY_READ,
                            &key),
              ERROR_SUCCESS);
    char path[4096] = {};
    DWORD size = sizeof path;
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical(server));

    ASSERT_EQ(RunRegsvr("-s -u " + server), 0);
    EXPECT_EQ(OriginOf(CLSID_TestObject, &hr), 0);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Suite.TestObject", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Suite.TestObject.1", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Creation, UnknownClassIsNotRegistered) {
    HRESULT hr = S_OK;
    OriginOf(MakeGuid("00000000-1111-2222-3333-444444444444"), &hr);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"No.Such.Class", &clsid), CO_E_CLASSSTRING);
}

class CLocalTestObject : public core::ComObject<ITestObject> {
public:
    STDMETHODIMP GetOrigin(LONG* origin) override {
        *origin = 2;
        return S_OK;
    }
};

TEST_F(Creation, LocalClassTableWinsOverTheRegistry) {
    ASSERT_EQ(RunRegsvr("-s " + Bin("libcom_test_server.so")), 0);
    com::RegisterLocalClass(CLSID_TestObject, [](REFIID riid, void** ppv) {
        return core::MakeCom<CLocalTestObject>()->QueryInterface(riid, ppv);
    });
    HRESULT hr = E_FAIL;
    EXPECT_EQ(OriginOf(CLSID_TestObject, &hr), 2);
    com::UnregisterLocalClass(CLSID_TestObject);
    EXPECT_EQ(OriginOf(CLSID_TestObject, &hr), 1);
}

TEST_F(Creation, LibraryThatCannotBeLoadedIsReported) {
    ASSERT_EQ(com::RegisterServerClass(CLSID_TestObject, u"Broken", (dir_ / "missing.so").c_str()), S_OK);
    HRESULT hr = S_OK;
    OriginOf(CLSID_TestObject, &hr);
    EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
}

struct RegsvrFailure {
    const char* name;
    std::string args;
    const char* message;
};
// Test names show the case name only.
void PrintTo(const RegsvrFailure& c, std::ostream* os) {
    *os << c.name;
}

class RegsvrFails : public Creation, public ::testing::WithParamInterface<RegsvrFailure> {};

TEST_P(RegsvrFails, WithAClearMessageAndNonZeroExit) {
    std::string errors;
    EXPECT_NE(RunRegsvr(GetParam().args, &errors), 0);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, RegsvrFails,
                         ::testing::Values(RegsvrFailure{"missing_file", "/nonexistent/libnothing.so",
                                                         "No such file"},
                                           RegsvrFailure{"not_a_library", "/etc/hostname", "cannot load"},
                                           RegsvrFailure{"not_a_server", Bin("libplatform_core.so"),
                                                         "does not export DllRegisterServer"},
                                           RegsvrFailure{"no_argument", "", "usage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassIdText, ParsesAndFormatsTheBracedForm) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(u"{5a0c1e4b-7d2f-4c61-9e38-2b1f6a7d0c12}", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestObject);
    EXPECT_EQ(CLSIDFromString(u"5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C12", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C1}", &clsid), CO_E_CLASSSTRING);
    char16_t buf[39];
    EXPECT_EQ(StringFromGUID2(CLSID_TestObject, buf, 39), 39);
    EXPECT_EQ(std::u16string(buf), u"{5A0C1E4B-7D2F-4C61-9E38-2B1F6A7D0C12}");
    EXPECT_EQ(StringFromGUID2(CLSID_TestObject, buf, 38), 0);
}

} // namespace
