// The hive file: its text format read back independently, and damaged files kept aside.
#include "registry/RegistryStore.h"
#include "registry/RegFileFormat.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using registry::KeyNode;
using registry::RegistryStore;
using registry::ValueEntry;

namespace {

fs::path FreshDir(const std::string& name) {
    auto dir = fs::path(std::getenv("SUITE_TEST_DATA")) / ("registry-store-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

LONG PutString(RegistryStore& store, const std::string& name, const std::string& text) {
    return store.Modify([&](KeyNode& root, bool& changed) {
        ValueEntry v{name, REG_SZ, {text}, {}};
        root.EnsureSubKey("Software").EnsureSubKey("Test").SetValue(v);
        changed = true;
        return ERROR_SUCCESS;
    });
}

std::string ParseWithPython(const fs::path& file) {
    // An independent reader of the export format: header, sections, quoted strings, dword, hex(1).
    fs::path script = file.parent_path() / "read.py";
    WriteText(script, R"(import sys
lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
assert lines[0] == 'Windows Registry Editor Version 5.00', lines[0]
out = []
for l in lines[1:]:
    if l.startswith('['):
        out.append('K ' + l[1:-1])
    elif l.startswith('"'):
        i = 1; name = ''
        while l[i] != '"':
            if l[i] == '\\': i += 1
            name += l[i]; i += 1
        data = l[i + 2:]
        if data.startswith('"'):
            s = data[1:-1].replace('\\"', '"').replace('\\\\', '\\')
            out.append('S ' + name + '=' + s)
        elif data.startswith('dword:'):
            out.append('D ' + name + '=' + str(int(data[6:], 16)))
        elif data.startswith('hex(1):'):
            b = bytes(int(x, 16) for x in data[7:].split(','))
            out.append('S ' + name + '=' + b.decode('utf-16-le').rstrip('\0').replace('\n', '|'))
        elif data.startswith('hex:'):
            out.append('B ' + name + '=' + data[4:])
print(';'.join(out))
)");
    std::string cmd = "python3 " + script.string() + " " + file.string() + " > " + (file.string() + ".out");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string s = ReadText(file.string() + ".out");
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

TEST(RegistryFile, SavedTextReadsBackWithAnIndependentReader) {
    auto dir = FreshDir("text");
    RegistryStore store((dir / "user.reg").string(), "HKEY_CURRENT_USER");
    ASSERT_EQ(PutString(store, "Quote\"d", "say \"hi\" C:\\temp\\"), ERROR_SUCCESS);
    ASSERT_EQ(PutString(store, "Lines", "one\ntwo"), ERROR_SUCCESS);
    ASSERT_EQ(PutString(store, "Spanish", "Versi\xC3\xB3n \xE2\x82\xAC"), ERROR_SUCCESS);
    ASSERT_EQ(store.Modify([](KeyNode& root, bool& changed) {
        auto& k = root.EnsureSubKey("Software").EnsureSubKey("Test");
        k.SetValue({"Count", REG_DWORD, {}, {42, 0, 0, 0}});
        k.SetValue({"Blob", REG_BINARY, {}, {0x00, 0xff, 0x10}});
        changed = true;
        return ERROR_SUCCESS;
    }),
              ERROR_SUCCESS);
    EXPECT_EQ(ParseWithPython(dir / "user.reg"),
              "K HKEY_CURRENT_USER;K HKEY_CURRENT_USER\\Software;K HKEY_CURRENT_USER\\Software\\Test;"
              "S Quote\"d=say \"hi\" C:\\temp\\;S Lines=one|two;S Spanish=Versi\xC3\xB3n \xE2\x82\xAC;"
              "D Count=42;B Blob=00,ff,10");
}

TEST(RegistryFile, HandWrittenFileWithContinuationLinesIsRead) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Pellix]\r\n"
                       "@=\"default\"\r\n"
                       "\"Big\"=hex(b):01,00,00,00,\\\r\n  00,00,00,00\r\n"
                       "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                       "; end of registry store\r\n";
    KeyNode root;
    ASSERT_EQ(registry::RegFileFormat::Parse(text, "HKEY_LOCAL_MACHINE", root), "");
    const KeyNode* k = root.Find({"software", "PELLIX"});
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Name(), "Pellix");
    EXPECT_EQ(k->FindValue("")->strings, std::vector<std::string>{"default"});
    EXPECT_EQ(k->FindValue("big")->bytes, (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(k->FindValue("List")->strings, (std::vector<std::string>{"a", "b"}));
}

// A NUL inside a quoted string ends the value there, as the functions store it, so the value
// writes back and reads again the same.
TEST(RegistryFile, QuotedStringEndsAtItsFirstNul) {
    const std::string text = std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                                         "[HKEY_CURRENT_USER\\Software\\A]\r\n@=\"ab") +
                             std::string(3, '\0') + "x\"\r\n; end of registry store\r\n";
    KeyNode root;
    ASSERT_EQ(registry::RegFileFormat::Parse(text, "HKEY_CURRENT_USER", root), "");
    EXPECT_EQ(root.Find({"Software", "A"})->FindValue("")->strings, std::vector<std::string>{"ab"});
    const std::string once = registry::RegFileFormat::Serialize(root, "HKEY_CURRENT_USER");
    KeyNode again;
    ASSERT_EQ(registry::RegFileFormat::Parse(once, "HKEY_CURRENT_USER", again), "");
    EXPECT_EQ(registry::RegFileFormat::Serialize(again, "HKEY_CURRENT_USER"), once);
    EXPECT_NE(once.find("@=\"ab\""), std::string::npos) << once;
}

struct DamageCase {
    const char* name;
    std::string text;
};
// Test names show the case name only.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsReportedAndKeptAside) {
    auto dir = FreshDir(GetParam().name);
    auto file = dir / "user.reg";
    WriteText(file, GetParam().text);
    RegistryStore store(file.string(), "HKEY_CURRENT_USER");
    bool empty = false;
    store.Read([&](const KeyNode& root) { empty = root.SubKeys().empty() && root.Values().empty(); });
    EXPECT_TRUE(empty);
    auto damage = store.Damage();
    ASSERT_TRUE(damage.has_value());
    EXPECT_FALSE(damage->reason.empty());
    ASSERT_FALSE(damage->asidePath.empty());
    EXPECT_NE(damage->asidePath.find("user.reg.damaged-"), std::string::npos);
    EXPECT_EQ(ReadText(damage->asidePath), GetParam().text);
    EXPECT_FALSE(fs::exists(file));
    // New writes start a new file; the damaged one stays where it was put.
    ASSERT_EQ(PutString(store, "After", "x"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadText(damage->asidePath), GetParam().text);
}

std::string GoodFile() {
    KeyNode root;
    auto& k = root.EnsureSubKey("Software").EnsureSubKey("Test");
    for (int i = 0; i < 20; ++i)
        k.SetValue({"Value" + std::to_string(i), REG_SZ, {"text " + std::to_string(i)}, {}});
    return registry::RegFileFormat::Serialize(root, "HKEY_CURRENT_USER");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{"truncated_mid_line", GoodFile().substr(0, GoodFile().size() / 2)},
        DamageCase{"truncated_at_line_end", GoodFile().substr(0, GoodFile().rfind("\"Value10\""))},
        DamageCase{"empty", ""}, DamageCase{"garbled", "\x01\x02garbage\xff\n"},
        DamageCase{"bad_hex", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n"
                              "\"x\"=hex:zz\n; end of registry store\n"},
        DamageCase{"other_hive", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE]\n"
                                 "; end of registry store\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryFile, MissingFileIsAnEmptyStoreWithoutDamage) {
    auto dir = FreshDir("missing");
    RegistryStore store((dir / "user.reg").string(), "HKEY_CURRENT_USER");
    store.Read([](const KeyNode& root) { EXPECT_TRUE(root.SubKeys().empty()); });
    EXPECT_FALSE(store.Damage().has_value());
}

TEST(RegistryFile, FailedChangeLeavesFileAsItWas) {
    auto dir = FreshDir("failed-change");
    auto file = dir / "user.reg";
    RegistryStore store(file.string(), "HKEY_CURRENT_USER");
    ASSERT_EQ(PutString(store, "Kept", "1"), ERROR_SUCCESS);
    std::string before = ReadText(file);
    EXPECT_EQ(store.Modify([](KeyNode& root, bool&) {
        root.EnsureSubKey("Half");
        return ERROR_ACCESS_DENIED;
    }),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadText(file), before);
    store.Read([](const KeyNode& root) { EXPECT_EQ(root.FindSubKey("Half"), nullptr); });
}

} // namespace

namespace {

TEST(RegistryFile, UnreadableFileIsNeverReplaced) {
    auto dir = FreshDir("unreadable");
    auto file = dir / "user.reg";
    fs::create_directories(file); // exists, but reading it fails (EISDIR), even for root
    RegistryStore store(file.string(), "HKEY_CURRENT_USER");
    EXPECT_EQ(PutString(store, "x", "y"), ERROR_CANTREAD);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(store.Damage().has_value());
}

} // namespace
