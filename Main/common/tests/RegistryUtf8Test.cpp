// CRegistry of the editing program and the timeline engine (8-bit strings, root key argument).
#include "common/RegistryUtf8.h"

#include "core/Stream.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

std::string TestKey() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string key = "Software\\Tests\\CRegistry8\\" + name;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    return key;
}

struct ReadCase {
    const char* name;
    DWORD type; // REG_NONE: no value
    std::vector<BYTE> data;
    std::string expected;
};
// Test names show the case name only.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BYTE> Text(const std::string& s) {
    std::vector<BYTE> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

class ReadString8 : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadString8, AnyTypeUpTo255Bytes) {
    const auto& c = GetParam();
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, TestKey().c_str(), false), ERROR_SUCCESS);
    if (c.type != REG_NONE) {
        ASSERT_EQ(RegSetValueExA(reg.Key(), "v", 0, c.type, c.data.data(), DWORD(c.data.size())),
                  ERROR_SUCCESS);
    }
    EXPECT_EQ(reg.ReadString("v", "default"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadString8,
    ::testing::Values(ReadCase{"text", REG_SZ, Text("C:\\Presets\\a \"b\""), "C:\\Presets\\a \"b\""},
                      ReadCase{"utf8", REG_SZ, Text("Versi\xC3\xB3n"), "Versi\xC3\xB3n"},
                      ReadCase{"missing", REG_NONE, {}, "default"},
                      // The raw bytes of a number read as text.
                      ReadCase{"dword", REG_DWORD, {'C', 'B', 'A', 0}, "CBA"},
                      ReadCase{"binary", REG_BINARY, {'h', 'i'}, "hi"},
                      ReadCase{"longest", REG_SZ, Text(std::string(254, 'x')), std::string(254, 'x')},
                      ReadCase{"too_long", REG_SZ, Text(std::string(255, 'x')), "default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CRegistry8, RootKeyArgumentAndReadOnlyMachineKey) {
    std::string key = TestKey();
    CRegistry machine;
    ASSERT_EQ(machine.Open(HKEY_LOCAL_MACHINE, key.c_str(), true), ERROR_SUCCESS);
    EXPECT_EQ(machine.WriteString("Filter", "x"), ERROR_ACCESS_DENIED);
    {
        CRegistry writer;
        ASSERT_EQ(writer.Open(HKEY_LOCAL_MACHINE, key.c_str(), false), ERROR_SUCCESS);
        ASSERT_EQ(writer.WriteString("Filter", "{1C5DD401-43A5-4238-82E1-8DDF21E88631}"), ERROR_SUCCESS);
        ASSERT_EQ(writer.WriteDWord("Priority", 3), ERROR_SUCCESS);
    }
    CRegistry::StringList names, data;
    machine.EnumStringValues(names, data);
    EXPECT_EQ(names, (CRegistry::StringList{"Filter"}));
    EXPECT_EQ(data, (CRegistry::StringList{"{1C5DD401-43A5-4238-82E1-8DDF21E88631}"}));
    EXPECT_EQ(machine.ReadDWord("Priority", -1), 3);

    CRegistry user;
    ASSERT_EQ(user.Open(HKEY_CURRENT_USER, key.c_str(), false), ERROR_SUCCESS);
    EXPECT_FALSE(user.ValueExists("Filter")); // a different root
    EXPECT_NE(user.Open(reinterpret_cast<HKEY>(std::uintptr_t(0x1234)), "x", false), ERROR_SUCCESS);
    EXPECT_FALSE(user.IsOpen());
}

TEST(CRegistry8, EnumerationLimitsInBytes) {
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, TestKey().c_str(), false), ERROR_SUCCESS);
    reg.WriteString("a", std::string(99, 'd')); // 100 bytes with the terminator
    reg.WriteDWord("skipped", 1);
    reg.WriteString("b", std::string(100, 'd')); // 101 bytes: ends the string listing
    reg.WriteString("c", "never");
    reg.WriteString(std::string(100, 'n').c_str(), "ends the name listing");

    CRegistry::StringList names, data;
    reg.EnumStringValues(names, data);
    EXPECT_EQ(names, (CRegistry::StringList{"a"}));
    EXPECT_EQ(data, (CRegistry::StringList{std::string(99, 'd')}));

    names.clear();
    reg.EnumValueNames(names);
    EXPECT_EQ(names, (CRegistry::StringList{"a", "skipped", "b", "c"}));

    CRegistry child;
    ASSERT_EQ(child.Open(reg.Key(), "Sub", false), ERROR_SUCCESS);
    names.clear();
    reg.EnumSubKeys(names);
    EXPECT_EQ(names, (CRegistry::StringList{"Sub"}));
}

TEST(CRegistry8, PresetBytesThroughStreams) {
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, TestKey().c_str(), false), ERROR_SUCCESS);
    std::vector<BYTE> bytes(256 * 3, 0xAB); // exactly three read steps
    ComPtr<IStream> in = core::CreateMemoryStream(bytes.data(), bytes.size());
    ASSERT_EQ(reg.WriteBinaryFromStream("preset", in), ERROR_SUCCESS);
    ComPtr<IStream> out = core::CreateMemoryStream();
    ASSERT_EQ(reg.ReadBinaryToStream("preset", out), ERROR_SUCCESS);
    EXPECT_EQ(core::StreamContents(out), bytes);
    EXPECT_EQ(reg.GetValueType("preset"), REG_BINARY);
}

} // namespace
