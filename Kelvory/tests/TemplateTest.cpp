// Templates: names, saving without disc information, overwrite confirmation, the New dialog's
// entries and new documents made from a template.
#include "CoverFile.h"
#include "CoverKinds.h"
#include "KelvoryDoc.h"
#include "RectangleObj.h"
#include "TempFolder.h"
#include "core/Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using covertest::TempFolder;

TEST(Template, NameChecks) {
    struct Case {
        std::u16string name;
        bool valid;
    };
    const Case cases[] = {
        {u"Mi plantilla", true},
        {u"v1.2", true},
        {u"", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"..", false},
        {u"../x", false},
        {u"x..y", false},
        {u".", true},
        {u"\u00C1lbum", true},
        {std::u16string(u"a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTemplateCatalog::IsValidName(c.name), c.valid) << core::Utf16ToUtf8(c.name);
}

class TemplateFolders : public ::testing::Test {
protected:
    TempFolder dir;
    CTemplateCatalog catalog{dir / "user", dir / "factory"};
};

TEST_F(TemplateFolders, SaveHoldsNoDiscInformationAndAsksBeforeReplacing) {
    CKelvoryDoc doc(catalog);
    doc.CreateDvdCover();
    doc.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.push_back(std::make_unique<CRectangleObj>());
    doc.m_fields.Set(u"disctitle", u"T");
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"a", u"b", u"c"));
    doc.SetPathName("/covers/c.cover");
    doc.SetModifiedFlag();

    EXPECT_FALSE(doc.SaveAsTemplate(u"../fuera", nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir / "fuera.covtempl"));
    EXPECT_FALSE(doc.SaveAsTemplate(u"", nullptr));

    ASSERT_TRUE(doc.SaveAsTemplate(u"Boda", nullptr)) << doc.LastError();
    const std::string path = dir / "user/Boda.covtempl";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "/covers/c.cover");
    CKelvoryDoc back(catalog);
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.m_canvases.size(), 4u);
    EXPECT_EQ(back.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.size(), 1u);
    EXPECT_EQ(back.m_fields.Size(), 0u);
    EXPECT_TRUE(back.m_tracks.empty());
    // The document itself still has its disc information, and saves it as a cover.
    CKelvoryDoc cover(catalog);
    CCoverFile::Read(cover, CCoverFile::Write(doc));
    EXPECT_EQ(cover.m_tracks.size(), 1u);

    // Replacing an existing template needs a confirmation.
    auto size = std::filesystem::file_size(path);
    doc.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.clear();
    std::string asked;
    EXPECT_FALSE(doc.SaveAsTemplate(u"Boda", [&](const std::string& p) {
        asked = p;
        return false;
    }));
    EXPECT_EQ(asked, path);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_TRUE(doc.SaveAsTemplate(u"Boda", [](const std::string&) { return true; }));
    EXPECT_LT(std::filesystem::file_size(path), size);
}

TEST_F(TemplateFolders, EntriesOfBothFoldersWithTheirPaths) {
    std::filesystem::create_directories(dir / "user/carpeta.covtempl");
    std::filesystem::create_directories(dir / "factory");
    for (const std::string& f : {dir / "user/Boda.covtempl", dir / "user/[Usuario] raro.covtempl",
                                 dir / "factory/Cumple.covtempl", dir / "factory/nota.txt"})
        std::ofstream(f) << "x";
    std::vector<CTemplateCatalog::Entry> entries = catalog.List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].label, u"[F\u00E1brica] Cumple");
    EXPECT_EQ(entries[0].path, dir / "factory/Cumple.covtempl");
    EXPECT_EQ(entries[1].label, u"[Usuario] Boda");
    EXPECT_EQ(entries[1].path, dir / "user/Boda.covtempl");
    EXPECT_EQ(entries[2].label, u"[Usuario] [Usuario] raro");
    EXPECT_EQ(entries[2].path, dir / "user/[Usuario] raro.covtempl");
    // Missing folders give no entries.
    EXPECT_TRUE(CTemplateCatalog(dir / "none", dir / "none2").List().empty());
}

TEST_F(TemplateFolders, NewDocumentFromTemplate) {
    CKelvoryDoc source(catalog);
    source.CreateDvdCover();
    source.GetCanvas(kelvory::CANVAS_DISC)->m_objects.push_back(std::make_unique<CRectangleObj>());
    source.m_tracks.push_back(std::make_unique<CTrackInfo>(u"a", u"b", u"c"));
    ASSERT_TRUE(source.SaveAsTemplate(u"Disco", nullptr));

    struct Case {
        std::string templatePath;
        bool dvd;
        std::size_t discObjects;
        int inlayWidth;
    };
    std::ofstream(dir / "user/roto.covtempl") << "no es una plantilla";
    const Case cases[] = {
        {dir / "user/Disco.covtempl", false, 1, 27300},
        {dir / "user/roto.covtempl", false, 0, 13800}, // unreadable template: the chosen set
        {dir / "user/falta.covtempl", true, 0, 27300},
    };
    for (const Case& c : cases) {
        CKelvoryDoc doc(catalog);
        doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"x", u"", u""));
        doc.SetPathName("/covers/old.cover");
        doc.SetNewCoverChooser([&] { return CKelvoryDoc::NewCoverChoice{c.templatePath, c.dvd}; });
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.GetPathName(), "") << "a new document is untitled";
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.m_tracks.empty());
        ASSERT_NE(doc.GetCanvas(kelvory::CANVAS_DISC), nullptr) << c.templatePath;
        EXPECT_EQ(doc.GetCanvas(kelvory::CANVAS_DISC)->m_objects.size(), c.discObjects) << c.templatePath;
        EXPECT_EQ(doc.GetCanvas(kelvory::CANVAS_INLAY)->m_nWidth, c.inlayWidth) << c.templatePath;
    }
}

} // namespace
