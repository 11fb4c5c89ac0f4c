// CRegistry of the main program and the cover program (UTF-16, HKEY_CURRENT_USER).
#include "common/Registry.h"

#include "core/Stream.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

std::u16string TestKey() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::u16string key = u"Software\\Tests\\CRegistry16\\" + std::u16string(name.begin(), name.end());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); // the store outlives a run
    return key;
}

LONG SetRaw(CRegistry& reg, const char16_t* name, DWORD type, const void* data, DWORD size) {
    return RegSetValueExW(reg.Key(), name, 0, type, static_cast<const BYTE*>(data), size);
}

struct ReadCase {
    const char* name;
    DWORD type; // REG_NONE: no value at all
    std::u16string text;
    std::u16string expected;
};
// Test names show the case name only.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadString16 : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadString16, OnlyTextThatFitsIsReturned) {
    const auto& c = GetParam();
    CRegistry reg;
    ASSERT_EQ(reg.Open(TestKey().c_str(), false), ERROR_SUCCESS);
    if (c.type == REG_DWORD) {
        const BYTE four[4] = {'A', 0, 'B', 0};
        ASSERT_EQ(SetRaw(reg, u"v", REG_DWORD, four, 4), ERROR_SUCCESS);
    } else if (c.type != REG_NONE) {
        ASSERT_EQ(SetRaw(reg, u"v", c.type, c.text.c_str(), DWORD((c.text.size() + 1) * 2)), ERROR_SUCCESS);
    }
    EXPECT_EQ(reg.ReadString(u"v", u"default"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadString16,
    ::testing::Values(ReadCase{"text", REG_SZ, u"Versi\u00f3n \"1\" C:\\x", u"Versi\u00f3n \"1\" C:\\x"},
                      ReadCase{"empty_text", REG_SZ, u"", u""},
                      ReadCase{"missing", REG_NONE, u"", u"default"},
                      ReadCase{"dword", REG_DWORD, u"", u"default"},
                      ReadCase{"expand", REG_EXPAND_SZ, u"%HOME%", u"default"},
                      ReadCase{"binary", REG_BINARY, u"bytes", u"default"},
                      // 16384 bytes hold 8191 characters and the terminator.
                      ReadCase{"longest", REG_SZ, std::u16string(8191, u'x'), std::u16string(8191, u'x')},
                      ReadCase{"too_long", REG_SZ, std::u16string(8192, u'x'), u"default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CRegistry16, OpenCreatesTheKeyAndReadOnlyRefusesWrites) {
    std::u16string key = TestKey();
    {
        CRegistry reg;
        EXPECT_FALSE(reg.IsOpen());
        ASSERT_EQ(reg.Open(key.c_str(), true), ERROR_SUCCESS); // created although read-only
        EXPECT_EQ(reg.WriteString(u"x", u"y"), ERROR_ACCESS_DENIED);
        EXPECT_EQ(reg.WriteDWord(u"x", 1), ERROR_ACCESS_DENIED);
        EXPECT_FALSE(reg.ValueExists(u"x"));
    }
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    RegCloseKey(h);

    CRegistry reg;
    ASSERT_EQ(reg.Open(key.c_str(), false), ERROR_SUCCESS);
    EXPECT_EQ(reg.WriteDWord(u"n", 0xFFFFFFFEu), ERROR_SUCCESS);
    EXPECT_EQ(reg.ReadDWord(u"n", 5), -2);
    EXPECT_EQ(reg.ReadDWord(u"none", 5), 5);
    EXPECT_EQ(reg.WriteString(u"s", u"text"), ERROR_SUCCESS);
    EXPECT_EQ(reg.ReadDWord(u"s", 5), 5); // 10 bytes do not fit the 4-byte read
    reg.Close();
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_EQ(reg.ReadString(u"s", u"closed"), u"closed");
    EXPECT_FALSE(reg.ValueExists(u"s"));
}

TEST(CRegistry16, TypesExistenceAndDeletion) {
    CRegistry reg;
    std::u16string key = TestKey();
    ASSERT_EQ(reg.Open(key.c_str(), false), ERROR_SUCCESS);
    reg.WriteString(u"s", u"a");
    reg.WriteDWord(u"d", 1);
    const BYTE bin[3] = {1, 2, 3};
    reg.WriteBinary(u"b", bin, 3);
    struct Case {
        const char16_t* name;
        DWORD type;
    };
    for (const Case& c :
         {Case{u"s", REG_SZ}, Case{u"d", REG_DWORD}, Case{u"b", REG_BINARY}, Case{u"none", REG_NONE}})
        EXPECT_EQ(reg.GetValueType(c.name), c.type) << std::string(c.name, c.name + 1);

    BYTE out[3] = {};
    EXPECT_EQ(reg.ReadBinary(u"b", out, 3), ERROR_SUCCESS);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(reg.ReadBinary(u"b", out, 2), ERROR_MORE_DATA);
    EXPECT_EQ(reg.ReadBinary(u"none", out, 3), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(reg.ValueExists(u"s"));
    EXPECT_EQ(reg.DeleteValue(u"s"), ERROR_SUCCESS);
    EXPECT_FALSE(reg.ValueExists(u"s"));

    CRegistry child;
    ASSERT_EQ(child.Open((key + u"\\Child\\Grandchild").c_str(), false), ERROR_SUCCESS);
    child.Close();
    EXPECT_TRUE(reg.DeleteKey(u"Child"));
    EXPECT_FALSE(reg.DeleteKey(u"Child"));
    EXPECT_FALSE(reg.DeleteKey(u""));
    CRegistry::StringList subs;
    reg.EnumSubKeys(subs);
    EXPECT_TRUE(subs.empty());
    EXPECT_TRUE(reg.ValueExists(u"d"));
}

TEST(CRegistry16, EnumerationStopsAtTheFirstUnreadableIndex) {
    CRegistry reg;
    ASSERT_EQ(reg.Open(TestKey().c_str(), false), ERROR_SUCCESS);
    std::u16string name99(99, u'n');
    reg.WriteString(u"first", u"1");
    reg.WriteDWord(u"number", 2);
    reg.WriteString(name99.c_str(), u"99");
    reg.WriteString(u"long", std::u16string(49, u'd')); // 100 bytes with the terminator
    reg.WriteString(std::u16string(120, u'x').c_str(), u"ends the listing");
    reg.WriteString(u"after", u"never listed");

    CRegistry::StringList names{u"kept"};
    reg.EnumValueNames(names);
    EXPECT_EQ(names, (CRegistry::StringList{u"kept", u"first", u"number", name99, u"long"}));
    CRegistry::StringList all;
    reg.EnumAllValueNames(all);
    EXPECT_EQ(all, (CRegistry::StringList{u"first", u"number", name99, u"long", std::u16string(120, u'x'), u"after"}));

    CRegistry::StringList textNames, texts;
    reg.EnumStringValues(textNames, texts);
    EXPECT_EQ(textNames, (CRegistry::StringList{u"first", name99, u"long"}));
    EXPECT_EQ(texts, (CRegistry::StringList{u"1", u"99", std::u16string(49, u'd')}));

    CRegistry other;
    ASSERT_EQ(other.Open((TestKey() + u"2").c_str(), false), ERROR_SUCCESS);
    other.WriteString(u"a", u"ok");
    other.WriteString(u"big", std::u16string(50, u'd')); // 102 bytes: ends the listing
    other.WriteString(u"z", u"never");
    textNames.clear();
    texts.clear();
    other.EnumStringValues(textNames, texts);
    EXPECT_EQ(textNames, (CRegistry::StringList{u"a"}));
    RegDeleteTreeW(HKEY_CURRENT_USER, (TestKey() + u"2").c_str());
}

TEST(CRegistry16, BinaryValuesThroughStreams) {
    CRegistry reg;
    ASSERT_EQ(reg.Open(TestKey().c_str(), false), ERROR_SUCCESS);
    std::vector<BYTE> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 7);
    ComPtr<IStream> in = core::CreateMemoryStream(bytes.data(), bytes.size());
    ASSERT_EQ(reg.WriteBinaryFromStream(u"blob", in), ERROR_SUCCESS);

    DWORD type = 0, size = 0; // checked through the plain registry call
    ASSERT_EQ(RegQueryValueExW(reg.Key(), u"blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 1000u);

    // Written at the stream's current position.
    ComPtr<IStream> out = core::CreateMemoryStream("head", 4);
    LARGE_INTEGER end{0};
    out->Seek(end, STREAM_SEEK_END, nullptr);
    ASSERT_EQ(reg.ReadBinaryToStream(u"blob", out), ERROR_SUCCESS);
    auto all = core::StreamContents(out);
    ASSERT_EQ(all.size(), 1004u);
    EXPECT_EQ(std::vector<BYTE>(all.begin() + 4, all.end()), bytes);

    // Only what follows the current position is stored.
    LARGE_INTEGER at{990};
    in->Seek(at, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(reg.WriteBinaryFromStream(u"tail", in), ERROR_SUCCESS);
    BYTE tail[10];
    EXPECT_EQ(reg.ReadBinary(u"tail", tail, 10), ERROR_SUCCESS);
    EXPECT_EQ(tail[0], bytes[990]);

    ComPtr<IStream> empty = core::CreateMemoryStream();
    EXPECT_EQ(reg.WriteBinaryFromStream(u"empty", empty), ERROR_SUCCESS);
    EXPECT_EQ(reg.GetValueType(u"empty"), REG_BINARY);
    EXPECT_EQ(reg.ReadBinaryToStream(u"missing", out), ERROR_FILE_NOT_FOUND);
}

} // namespace
