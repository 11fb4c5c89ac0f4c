// Importing the disc-information file "New.xml" into a cover.
#include "CoverKinds.h"
#include "DiscInfoReader.h"
#include "KelvoryDoc.h"
#include "TempFolder.h"
#include "TextDecoding.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using covertest::TempFolder;

CTemplateCatalog NoTemplates() {
    return CTemplateCatalog("", "");
}
std::string Data(const std::string& name) {
    return std::string(KELVORY_TEST_DATA) + "/" + name;
}

std::vector<std::u16string> Titles(const CKelvoryDoc& doc) {
    std::vector<std::u16string> out;
    for (const auto& t : doc.m_tracks)
        out.push_back(t->m_strTitle);
    return out;
}

TEST(DiscInfo, PathRule) {
    struct Case {
        const char* path;
        bool xml;
    };
    const Case cases[] = {
        {"/home/a/New.xml", true},
        {"/home/a/NEW.XML", true},
        {"New.Xml", true},
        {"/x.xml/a.cover", false},
        {"/home/a/new.xml.cover", false},
        {"/home/a/.xml", false},
        {"/home/a/disco.cover", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDiscInfoReader::IsDiscInfoPath(c.path), c.xml) << c.path;
}

TEST(DiscInfo, Utf8WithCp1252Fallback) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Espa\xC3\xB1"
         "a",
         "Espa\xC3\xB1"
         "a"},
        {"Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},             // mixed
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},             // truncated sequence: two CP1252 bytes
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // encoded surrogate is not UTF-8
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvory::DecodeUtf8OrCp1252(c.in), c.out);
}

TEST(DiscInfo, ImportVariants) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::u16string, std::u16string>> fields;
        std::vector<std::u16string> titles;
    };
    const Case cases[] = {
        {"new.xml",
         {{u"disctitle", u"Vacaciones en Espa\u00F1a \u20AC"}, {u"discartist", u"Artista desconocido"}},
         {u"D\u00EDa 1 & 2", u"", u"Playa"}},
        {"cp1252.xml",
         {{u"disctitle", u"Caf\u00E9 \u20AC y m\u00E1s"}, {u"discartist", u"Jos\u00E9"}},
         {u"Ni\u00F1os"}},
        {"fields-only.xml",
         {{u"disctitle", u"Solo campos"}, {u"discartist", u""}, {u"lugar", u"Sevilla"}},
         {}},
        {"two-tracklists.xml", {{u"disctitle", u"Dos listas"}}, {u"Uno", u""}},
        {"other-root.xml", {}, {}},
    };
    for (const Case& c : cases) {
        CKelvoryDoc doc(NoTemplates());
        bool asked = false;
        doc.SetNewCoverChooser([&] {
            asked = true;
            return CKelvoryDoc::NewCoverChoice{{}, true};
        });
        ASSERT_TRUE(doc.OnOpenDocument(Data(c.file))) << c.file << ": " << doc.LastError();
        EXPECT_TRUE(asked) << "an empty document asks for the cover type";
        EXPECT_EQ(doc.m_canvases.size(), 4u);
        EXPECT_EQ(doc.GetCanvas(kelvory::CANVAS_INLAY)->m_nWidth, 27300);
        EXPECT_EQ(doc.m_fields.Entries(), c.fields) << c.file;
        EXPECT_EQ(Titles(doc), c.titles) << c.file;
        EXPECT_TRUE(doc.IsModified()) << c.file;
        EXPECT_EQ(doc.GetPathName(), "") << "New.xml never becomes the document's path";
    }
}

TEST(DiscInfo, ImportIntoAnOpenCoverTwice) {
    CKelvoryDoc doc(NoTemplates());
    doc.CreateCdCover();
    doc.m_fields.Set(u"disctitle", u"viejo");
    doc.m_fields.Set(u"propio", u"se queda");
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Antes", u"", u""));
    doc.SetPathName("/covers/mio.cover");
    doc.SaveEditingState(u"Mover", true);
    int asked = 0;
    doc.SetNewCoverChooser([&] {
        ++asked;
        return CKelvoryDoc::NewCoverChoice{};
    });
    ASSERT_TRUE(doc.OnOpenDocument(Data("new.xml")));
    ASSERT_TRUE(doc.OnOpenDocument(Data("new.xml")));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doc.m_canvases.size(), 4u);
    EXPECT_EQ(doc.m_fields.Get(u"disctitle"), u"Vacaciones en Espa\u00F1a \u20AC");
    EXPECT_EQ(doc.m_fields.Get(u"propio"), u"se queda");
    EXPECT_EQ(Titles(doc), (std::vector<std::u16string>{u"Antes", u"D\u00EDa 1 & 2", u"", u"Playa",
                                                        u"D\u00EDa 1 & 2", u"", u"Playa"}));
    EXPECT_EQ(doc.GetPathName(), "/covers/mio.cover");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UndoDepth(), 1u) << "the history is not touched";
}

TEST(DiscInfo, UpperCaseExtensionAndBrokenFiles) {
    TempFolder dir;
    std::filesystem::copy_file(Data("new.xml"), dir / "NEW.XML");
    CKelvoryDoc doc(NoTemplates());
    ASSERT_TRUE(doc.OnOpenDocument(dir / "NEW.XML")) << doc.LastError();
    EXPECT_EQ(doc.m_tracks.size(), 3u);

    // A file that does not parse, or is missing, changes nothing.
    for (const std::string& bad : {Data("broken.xml"), dir / "missing.xml"}) {
        CKelvoryDoc d(NoTemplates());
        d.CreateCdCover();
        d.SetModifiedFlag(false);
        EXPECT_FALSE(d.OnOpenDocument(bad)) << bad;
        EXPECT_EQ(d.m_canvases.size(), 4u);
        EXPECT_TRUE(d.m_tracks.empty());
        EXPECT_FALSE(d.IsModified());
    }
    // A cover in a folder whose name contains ".xml" is read as a cover.
    std::filesystem::create_directories(dir / "fotos.xml");
    CKelvoryDoc cover(NoTemplates());
    cover.CreateCdCover();
    ASSERT_TRUE(cover.OnSaveDocument(dir / "fotos.xml/a.cover"));
    CKelvoryDoc back(NoTemplates());
    EXPECT_TRUE(back.OnOpenDocument(dir / "fotos.xml/a.cover")) << back.LastError();
    EXPECT_EQ(back.m_canvases.size(), 4u);
}

} // namespace
