// The registry functions: every value type through the A and W calls and back from the file,
// enumeration order, case-insensitive names, access rights, deletion and the HKCR overlay.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"
#include "registry/StoreLocations.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test works below its own key: test cases of this executable run in parallel processes
// sharing one store folder.
std::string TestKey() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string key = "Software\\Tests\\" + name;
    // The store outlives a run: the first use in a test starts from an empty key.
    static std::string cleaned;
    if (cleaned != key) {
        cleaned = key;
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + name).c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Classes\\" + name).c_str());
    }
    return key;
}

struct Key {
    HKEY h = nullptr;
    ~Key() {
        if (h)
            RegCloseKey(h);
    }
};

HKEY Create(HKEY root, const std::string& sub, REGSAM sam = KEY_ALL_ACCESS) {
    HKEY h = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, sub.c_str(), 0, nullptr, 0, sam, nullptr, &h, nullptr), ERROR_SUCCESS);
    return h;
}

std::vector<BYTE> Bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const BYTE*>(p);
    return {b, b + n};
}

std::vector<BYTE> QueryA(HKEY h, const char* name, DWORD* type) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(h, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegQueryValueExA(h, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
    return data;
}

std::vector<BYTE> QueryW(HKEY h, const char16_t* name, DWORD* type) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(h, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegQueryValueExW(h, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
    return data;
}

struct TypeCase {
    const char* name;
    DWORD type;
    std::vector<BYTE> utf8Form; // as the A functions exchange it
};
// Test names show the case name only.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BYTE> Str(std::string_view s) {
    std::vector<BYTE> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

class ValueRoundTrip : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ValueRoundTrip, SameBytesBackInThisProcessAndFromTheFile) {
    const auto& c = GetParam();
    Key k{Create(HKEY_CURRENT_USER, TestKey())};
    ASSERT_EQ(RegSetValueExA(k.h, c.name, 0, c.type, c.utf8Form.data(), DWORD(c.utf8Form.size())),
              ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(QueryA(k.h, c.name, &type), c.utf8Form);
    EXPECT_EQ(type, c.type);

    // A second store over the same file reads what was saved, independent of this process's cache.
    registry::RegistryStore fresh(registry::UserStorePath(), "HKEY_CURRENT_USER");
    std::string sub = TestKey().substr(std::strlen("Software\\Tests\\"));
    fresh.Read([&](const registry::KeyNode& root) {
        auto* key = root.Find({"Software", "Tests", sub});
        ASSERT_NE(key, nullptr);
        auto* v = key->FindValue(c.name);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
    });
    EXPECT_FALSE(fresh.Damage().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Types, ValueRoundTrip,
    ::testing::Values(TypeCase{"sz", REG_SZ, Str("plain")},
                      TypeCase{"awkward", REG_SZ, Str("\"quoted\" back\\slash\\ \\\" end\\")},
                      TypeCase{"newlines", REG_SZ, Str("line one\nline two\r\n\ttab")},
                      TypeCase{"nonascii", REG_SZ, Str("Versi\xC3\xB3n \xE2\x82\xAC \xF0\x9F\x8E\xAC")},
                      TypeCase{"empty", REG_SZ, Str("")}, TypeCase{"expand", REG_EXPAND_SZ, Str("%HOME%\\x")},
                      TypeCase{"multi", REG_MULTI_SZ, {'a', 0, '"', '\\', 0, 0xC3, 0xB3, 0, 0}},
                      TypeCase{"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
                      TypeCase{"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x80}},
                      TypeCase{"binary", REG_BINARY, {0, 1, 0xFF, '"', '\\', '\n'}},
                      TypeCase{"binary_empty", REG_BINARY, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryApi, WideAndNarrowCallsSeeTheSameText) {
    Key k{Create(HKEY_CURRENT_USER, TestKey())};
    std::u16string text = u"Versi\u00f3n \"1\"\n\\";
    ASSERT_EQ(RegSetValueExW(k.h, u"Wide", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             DWORD((text.size() + 1) * 2)),
              ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(QueryW(k.h, u"wide", &type), Bytes(text.c_str(), (text.size() + 1) * 2));
    EXPECT_EQ(QueryA(k.h, "WIDE", &type), Str("Versi\xC3\xB3n \"1\"\n\\"));
    // A string given without its terminator is stored with one.
    ASSERT_EQ(RegSetValueExA(k.h, "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryA(k.h, "NoNul", &type), Str("abc"));
    EXPECT_EQ(QueryW(k.h, u"NoNul", &type), Bytes(u"abc", 8));
}

TEST(RegistryApi, QuerySizesFollowThePlatformRules) {
    Key k{Create(HKEY_CURRENT_USER, TestKey())};
    ASSERT_EQ(RegSetValueExA(k.h, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);
    BYTE small[3];
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(k.h, "v", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueExA(k.h, "missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueExA(k.h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 5),
              ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(QueryA(k.h, "", &type), Str("dflt"));
}

TEST(RegistryApi, EnumerationKeepsCreationOrderAndOriginalCase) {
    std::string base = TestKey();
    Key k{Create(HKEY_CURRENT_USER, base)};
    for (const char* sub : {"Zeta", "alpha", "Mid"})
        Key{Create(k.h, sub)};
    Key again{Create(k.h, "ALPHA")}; // same key, no new entry
    for (const char* v : {"z", "A", "m"})
        ASSERT_EQ(RegSetValueExA(k.h, v, 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k.h, "a", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
              ERROR_SUCCESS);

    std::vector<std::string> keys, values;
    char name[64];
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        LONG r = RegEnumKeyExA(k.h, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(len, std::strlen(name));
        keys.emplace_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        DWORD type = 0;
        LONG r = RegEnumValueA(k.h, i, name, &len, nullptr, &type, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        values.emplace_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    EXPECT_EQ(values, (std::vector<std::string>{"z", "A", "m"}));

    char16_t wname[4];
    DWORD len = 3; // "Zeta" needs 5 with its terminator
    EXPECT_EQ(RegEnumKeyExW(k.h, 0, wname, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    len = 3;
    EXPECT_EQ(RegEnumKeyExW(k.h, 2, wname, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    len = 4;
    EXPECT_EQ(RegEnumKeyExW(k.h, 2, wname, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wname), u"Mid");
}

TEST(RegistryApi, ReadOnlyHandlesRefuseWrites) {
    std::string base = TestKey();
    Key{Create(HKEY_CURRENT_USER, base)};
    Key ro;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &ro.h), ERROR_SUCCESS);
    const BYTE one[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueExA(ro.h, "x", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(ro.h, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeA(ro.h, nullptr), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(ro.h, "new", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueExA(ro.h, "x", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

    Key wo;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_WRITE, &wo.h), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(wo.h, "x", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(wo.h, "x", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueExA(ro.h, "x", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

    EXPECT_EQ(RegCloseKey(ro.h), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(ro.h), ERROR_INVALID_HANDLE);
    ro.h = nullptr;
}

TEST(RegistryApi, DeletingKeysAndTrees) {
    std::string base = TestKey();
    Key k{Create(HKEY_CURRENT_USER, base + "\\Parent\\Child\\Leaf")};
    const BYTE one[4] = {1, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(k.h, "x", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
    Key parent;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_ALL_ACCESS, &parent.h), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent.h, "Parent"), ERROR_ACCESS_DENIED); // has subkeys
    EXPECT_EQ(RegDeleteTreeA(parent.h, "parent"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent.h, "Parent", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(k.h, "x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(k.h, "x", 0, REG_DWORD, one, 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteTreeA(parent.h, "Parent"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(parent.h, "nothing"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryApi, ClassesRootReadsUserOverMachineAndWritesMachine) {
    std::string cls = TestKey().substr(std::strlen("Software\\Tests\\"));
    Key m{Create(HKEY_LOCAL_MACHINE, "Software\\Classes\\" + cls)};
    Key u{Create(HKEY_CURRENT_USER, "Software\\Classes\\" + cls)};
    auto set = [](HKEY h, const char* name, const char* text) {
        return RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              DWORD(std::strlen(text) + 1));
    };
    ASSERT_EQ(set(m.h, "", "machine"), ERROR_SUCCESS);
    ASSERT_EQ(set(m.h, "OnlyMachine", "m"), ERROR_SUCCESS);
    ASSERT_EQ(set(u.h, "", "user"), ERROR_SUCCESS);
    Key{Create(m.h, "FromMachine")};
    Key{Create(u.h, "FromUser")};

    Key c;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, cls.c_str(), 0, KEY_ALL_ACCESS, &c.h), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(QueryA(c.h, "", &type), Str("user"));
    EXPECT_EQ(QueryA(c.h, "OnlyMachine", &type), Str("m"));
    char name[64];
    std::vector<std::string> subs;
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        if (RegEnumKeyExA(c.h, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subs.emplace_back(name);
    }
    EXPECT_EQ(subs, (std::vector<std::string>{"FromUser", "FromMachine"}));

    ASSERT_EQ(set(c.h, "Written", "w"), ERROR_SUCCESS);
    EXPECT_EQ(QueryA(m.h, "Written", &type), Str("w"));
    EXPECT_EQ(RegQueryValueExA(u.h, "Written", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, cls.c_str()), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, cls.c_str(), 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryApi, ThreadsWritingAtOnceKeepEveryValue) {
    std::string base = TestKey();
    auto writer = [&](const char* prefix) {
        for (int i = 0; i < 50; ++i) {
            HKEY h = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &h, nullptr),
                      ERROR_SUCCESS);
            std::string name = prefix + std::to_string(i);
            ASSERT_EQ(RegSetValueExA(h, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
                      ERROR_SUCCESS);
            RegCloseKey(h);
        }
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    Key k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &k.h), ERROR_SUCCESS);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(RegQueryValueExA(k.h, (prefix + std::to_string(i)).c_str(), nullptr, nullptr, nullptr,
                                       nullptr),
                      ERROR_SUCCESS);
}

TEST(RegistryApi, WritingTheSameValueAgainLeavesTheFileAlone) {
    std::string base = TestKey();
    Key k;
    k.h = Create(HKEY_CURRENT_USER, base);
    const std::string file = registry::UserStore().Path();
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    ASSERT_EQ(RegSetValueExA(k.h, "Same", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4), ERROR_SUCCESS);
    const auto written = inode(); // every save replaces the file (a new inode)
    ASSERT_EQ(RegSetValueExA(k.h, "SAME", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4), ERROR_SUCCESS);
    EXPECT_EQ(inode(), written);
    // Other data, or the same text as another type, is written.
    ASSERT_EQ(RegSetValueExA(k.h, "Same", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("abc"), 4), ERROR_SUCCESS);
    EXPECT_NE(inode(), written);
    DWORD type = 0;
    EXPECT_EQ(QueryA(k.h, "Same", &type), Str("abc"));
    EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));
    const auto retyped = inode();
    ASSERT_EQ(RegSetValueExA(k.h, "Same", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("abd"), 4), ERROR_SUCCESS);
    EXPECT_NE(inode(), retyped);
}

} // namespace
