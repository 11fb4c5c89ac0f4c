// The menu template record and its file, the factory presets, the style index and template names.
#include "MenuTemplateFile.h"
#include "TemplateNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::filesystem::path Scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("menu-template-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(MenuTemplate, FactoryPresetZeroBytes) {
    menu::MenuTemplate t{};
    ASSERT_TRUE(menu::LoadFactoryPreset(t, 0));
    std::uint8_t bytes[menu::kMenuTemplateSize];
    menu::EncodeMenuTemplate(t, bytes);
    const std::uint8_t arial[] = {'A', 0, 'r', 0, 'i', 0, 'a', 0, 'l', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, arial, sizeof arial));
    EXPECT_EQ(36, bytes[64]);
    EXPECT_EQ(1, bytes[72]);
    const std::uint8_t colour[] = {0x00, 0x3E, 0x80, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes + 680, colour, 4));
    const std::string picture = menu::FieldText(t.backgroundPicture);
    EXPECT_NE(std::string::npos, picture.rfind("/Castrona/Sarvodan/Menu Design/Blue Spark.jpg"));
}

TEST(MenuTemplate, DamagedFilesAreMadeSafe) {
    struct Case {
        const char* what;
        std::size_t size;
        std::uint8_t fill;
    } cases[] = {{"empty", 0, 0}, {"short", 70, 0x41}, {"all ones", 684, 0xFF}, {"garbage", 684, 0x7A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes(c.size, c.fill);
        const menu::MenuTemplate t = menu::DecodeMenuTemplate(bytes.data(), bytes.size());
        EXPECT_EQ(0, t.headingFace[31]);
        EXPECT_EQ(0, t.entryFace[31]);
        EXPECT_EQ(0, t.backgroundPicture[259]);
        for (std::int32_t size : {t.headingSize, t.entrySize}) {
            EXPECT_GE(size, 1);
            EXPECT_LE(size, 400);
        }
        for (std::int32_t flag : {t.headingBold, t.headingItalic, t.entryBold, t.entryItalic})
            EXPECT_TRUE(flag == 0 || flag == 1);
        EXPECT_EQ(0u, t.backgroundColor >> 24);
    }
    // A short file keeps what it holds and zeros the rest.
    menu::MenuTemplate full{};
    menu::LoadFactoryPreset(full, 3);
    std::uint8_t bytes[menu::kMenuTemplateSize];
    menu::EncodeMenuTemplate(full, bytes);
    const menu::MenuTemplate cut = menu::DecodeMenuTemplate(bytes, 100);
    EXPECT_EQ("Arial", menu::FieldText(cut.headingFace));
    EXPECT_EQ(36, cut.headingSize);
    EXPECT_EQ(0u, cut.backgroundColor);
    EXPECT_EQ("", menu::FieldText(cut.backgroundPicture));
}

TEST(MenuTemplate, FileRoundTripAndErrors) {
    const auto dir = Scratch("file");
    menu::MenuTemplate t{};
    menu::LoadFactoryPreset(t, 4);
    t.entryItalic = 1;
    std::string reason;
    const std::string path = (dir / "a.menu").string();
    ASSERT_TRUE(menu::WriteMenuTemplate(path, t, reason)) << reason;
    EXPECT_EQ(684u, std::filesystem::file_size(path));
    menu::MenuTemplate back{};
    ASSERT_TRUE(menu::ReadMenuTemplate(path, back, reason)) << reason;
    EXPECT_EQ(0, std::memcmp(&t, &back, sizeof t));
    EXPECT_FALSE(menu::ReadMenuTemplate((dir / "missing.menu").string(), back, reason));
    EXPECT_NE(std::string::npos, reason.find("missing.menu"));
    EXPECT_FALSE(menu::WriteMenuTemplate((dir / "no" / "b.menu").string(), t, reason));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    std::filesystem::remove_all(dir);
}

TEST(MenuTemplate, StyleIndex) {
    struct Case {
        int index;
        int bold;
        int italic;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
    for (const Case& c : cases) {
        std::int32_t bold = 7, italic = 7;
        menu::SetStyle(c.index, bold, italic);
        EXPECT_EQ(c.bold, bold) << c.index;
        EXPECT_EQ(c.italic, italic) << c.index;
        EXPECT_EQ(c.index, menu::StyleIndex(bold, italic));
    }
}

TEST(MenuTemplate, LongTextsAreCut) {
    menu::MenuTemplate t{};
    menu::SetField(t.backgroundPicture, std::string(400, 'x'));
    EXPECT_EQ(259u, menu::FieldText(t.backgroundPicture).size());
    menu::SetField(t.headingFace, std::string(40, 'f'));
    EXPECT_EQ(31u, menu::FieldText(t.headingFace).size());
}

TEST(TemplateNames, NamesThatReachOutsideAreRefused) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"Mi menú", true}, {"a.menu", true}, {"../x", false}, {"a/b", false}, {"a\\b", false},
                 {".hidden", false}, {"", false},    {"tab\there", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.ok, menu::CheckTemplateName(c.name).empty()) << c.name;
}

TEST(TemplateNames, SuffixAndLookup) {
    EXPECT_EQ("a.menu", menu::TemplateNameOfFile("a.menu.menu"));
    EXPECT_EQ("a", menu::TemplateNameOfFile("a.menu"));
    EXPECT_EQ("b.txt", menu::TemplateNameOfFile("b.txt"));
    EXPECT_EQ(0, menu::FindTemplateName(menu::FactoryPresetNames(), "CHISPA AZUL"));
    EXPECT_EQ(5, menu::FindTemplateName(menu::FactoryPresetNames(), "ondas rojas"));
    EXPECT_EQ(-1, menu::FindTemplateName(menu::FactoryPresetNames(), "Chispa"));
    const auto dir = Scratch("names");
    for (const char* f : {"z.menu", "a.menu.menu", "other.txt"})
        std::ofstream(dir / f) << "x";
    std::filesystem::create_directory(dir / "sub.menu");
    EXPECT_EQ((std::vector<std::string>{"a.menu", "z"}), menu::ListUserTemplates(dir.string()));
    EXPECT_TRUE(menu::ListUserTemplates((dir / "none").string()).empty());
    std::filesystem::remove_all(dir);
}

} // namespace
