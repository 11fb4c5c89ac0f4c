// New.xml: the layout the cover program reads, checked by xmllint for well-formedness and for
// the values it reads back (accents, markup characters, control characters).
#include "DiscInfoWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs xmllint with the given arguments; returns its exit code and standard output.
int XmlLint(const std::vector<std::string>& args, std::string& out) {
    std::string cmd = "xmllint";
    for (const std::string& a : args)
        cmd += " '" + a + "'"; // test-made arguments without quotes
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    out.clear();
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DiscInfoFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/discinfo-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = (dir / "Castrona" / "New.xml").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string XPath(const std::string& expr) {
        std::string out;
        EXPECT_EQ(XmlLint({"--xpath", expr, path}, out), 0) << expr;
        if (!out.empty() && out.back() == '\n') // xmllint ends its answer with a line break
            out.pop_back();
        return out;
    }

    fs::path dir;
    std::string path;
};

TEST_F(DiscInfoFile, AccentsMarkupAndControlCharactersReadBack) {
    const std::vector<CDeviceTitle> titles = {
        {"Canci\xC3\xB3n & \"amigos\" <1>", "Artista desconocido", "3:05"},
        {"bad\x01" "byte\xFF tab\tend", "", "0:42"},
    };
    ASSERT_TRUE(WriteDiscInfoFile(path, BuildDiscInfoXml("Vacaciones 'ni\xC3\xB1os'", "Artista desconocido",
                                                         titles)));
    std::string out;
    ASSERT_EQ(XmlLint({"--noout", path}, out), 0);
    EXPECT_EQ(XPath("string(/discinfo/field[@name=\"disctitle\"])"), "Vacaciones 'ni\xC3\xB1os'");
    EXPECT_EQ(XPath("string(/discinfo/field[@name=\"discartist\"])"), "Artista desconocido");
    EXPECT_EQ(XPath("count(/discinfo/tracklist/track)"), "2");
    EXPECT_EQ(XPath("string(/discinfo/tracklist/track[1]/title)"), "Canci\xC3\xB3n & \"amigos\" <1>");
    EXPECT_EQ(XPath("string(/discinfo/tracklist/track[2]/title)"), "badbyte tab\tend");
    EXPECT_EQ(XPath("string(/discinfo/tracklist/track[2]/playtime)"), "0:42");
    EXPECT_EQ(XPath("count(/discinfo/tracklist/track[2]/artist/node())"), "0");
}

TEST_F(DiscInfoFile, NoTitlesGiveAnEmptyTrackList) {
    ASSERT_TRUE(WriteDiscInfoFile(path, BuildDiscInfoXml("Volumen", "Artista desconocido", {})));
    std::string out;
    ASSERT_EQ(XmlLint({"--noout", path}, out), 0);
    EXPECT_EQ(XPath("count(/discinfo/tracklist/node())"), "0");
}

TEST(DiscInfoXml, LayoutWithIndentAndCrLf) {
    const std::string xml = BuildDiscInfoXml("V&W", "Artista desconocido", {{"T", "A", ""}});
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
              "<discinfo>\r\n"
              "    <field name=\"disctitle\">V&amp;W</field>\r\n"
              "    <field name=\"discartist\">Artista desconocido</field>\r\n"
              "    <tracklist>\r\n"
              "        <track>\r\n"
              "            <title>T</title>\r\n"
              "            <artist>A</artist>\r\n"
              "            <playtime />\r\n"
              "        </track>\r\n"
              "    </tracklist>\r\n"
              "</discinfo>\r\n");
}

TEST(DiscInfoXml, EscapingTable) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&b", "a&amp;b"},
        {"<'\">", "&lt;&apos;&quot;&gt;"},
        {"l\nr\r", "l&#x0A;r&#x0D;"},
        {"\x01\x1F", ""},
        {"\xEF\xBF\xBE", ""},         // U+FFFE is not an XML character
        {"\xED\xA0\x80x", "x"},       // an encoded surrogate is not UTF-8
        {"\xC0\xAF", ""},             // overlong form
        {"\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeXmlText(c.in), c.out) << c.in;
}

} // namespace
