// Cover files: the hand-made golden file, round trips, truncation at every offset, crafted
// files the reader must refuse, and the picture fallback beside the cover file.
#include "CoverFile.h"
#include "CoverBytes.h"
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "FakePictures.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "RectangleObj.h"
#include "TempFolder.h"
#include "TextObj.h"
#include "core/Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace covertest;

CTemplateCatalog NoTemplates() {
    return CTemplateCatalog("", "");
}

Bytes Golden() {
    return ReadHex(std::string(KELVORY_TEST_DATA) + "/golden.cover.hex");
}

void WriteFile(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A cover with every kind of object on several canvases, fields and tracks.
void FillRealCover(CKelvoryDoc& doc) {
    doc.CreateDvdCover();
    CCanvas* disc = doc.GetCanvas(kelvory::CANVAS_DISC);
    auto rect = std::make_unique<CRectangleObj>();
    rect->m_rect = {100, -100, 11600, -11600};
    rect->m_crPen = 0x112233;
    rect->m_crFill = -1;
    disc->m_objects.push_back(std::move(rect));
    auto text = std::make_unique<CTextObj>(2000, -3000, 9000, -2000);
    text->m_strText = u"<disctitle>\n<tracktitles>";
    text->m_font.lfUnderline = 1;
    text->m_font.lfCharSet = 238;
    text->m_font.lfQuality = 4;
    disc->m_objects.push_back(std::move(text));
    CCanvas* inlay = doc.GetCanvas(kelvory::CANVAS_INLAY);
    inlay->m_objects.push_back(
        std::make_unique<CImageObj>(0, 0, 500, -500, u"/no/such/dir/foto.png", nullptr));
    inlay->m_objects.push_back(std::make_unique<CRectangleObj>());
    doc.m_fields.Set(u"disctitle", u"T\u00EDtulo");
    doc.m_fields.Set(u"discartist", u"Artista");
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Uno", u"A", u"1:00"));
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"", u"B", u""));
}

TEST(CoverFile, GoldenFileIsReadAndWrittenBackByteForByte) {
    Bytes golden = Golden();
    ASSERT_EQ(golden.size(), 224u);
    CKelvoryDoc doc(NoTemplates());
    CCoverFile::Read(doc, golden);
    ASSERT_EQ(doc.m_canvases.size(), 1u);
    auto* disc = dynamic_cast<CDiscCanvas*>(doc.m_canvases.front().get());
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->m_nKind, kelvory::CANVAS_DISC);
    EXPECT_EQ(disc->m_nWidth, 11700);
    EXPECT_EQ(disc->m_guides, (std::vector<std::int32_t>{0, 4750}));
    EXPECT_EQ(disc->m_nHoleDiameter, 2200);
    ASSERT_EQ(disc->m_objects.size(), 2u);
    auto* second = dynamic_cast<CRectangleObj*>(disc->m_objects.back().get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_rect.top, -5000); // dragged upward: top below bottom, unchanged
    EXPECT_EQ(second->m_rect.bottom, -1000);
    EXPECT_EQ(second->m_crPen, -1);
    EXPECT_EQ(doc.m_fields.Get(u"disctitle"), u"Mi disco");
    ASSERT_EQ(doc.m_tracks.size(), 1u);
    EXPECT_EQ(doc.m_tracks[0]->m_strTitle, u"Pista 1");
    EXPECT_EQ(doc.m_tracks[0]->m_strArtist, u"");
    EXPECT_EQ(CCoverFile::Write(doc), golden);
}

TEST(CoverFile, RealCoverRoundTripsThroughAFile) {
    TempFolder dir;
    CKelvoryDoc doc(NoTemplates());
    FillRealCover(doc);
    Bytes first = CCoverFile::Write(doc);
    ASSERT_TRUE(doc.OnSaveDocument(dir / "a.cover"));
    CKelvoryDoc back(NoTemplates());
    ASSERT_TRUE(back.OnOpenDocument(dir / "a.cover")) << back.LastError();
    EXPECT_EQ(back.GetPathName(), dir / "a.cover");
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(CCoverFile::Write(back), first);
    auto* text = dynamic_cast<CTextObj*>(back.GetCanvas(kelvory::CANVAS_DISC)->m_objects.back().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_font.lfCharSet, 238);
    EXPECT_EQ(text->FaceName(), u"Arial");
    EXPECT_EQ(text->m_font.lfHeight, 12);
}

TEST(CoverFile, TruncationAtEveryOffsetIsAnArchiveError) {
    CKelvoryDoc doc(NoTemplates());
    FillRealCover(doc);
    Bytes full = CCoverFile::Write(doc);
    for (std::size_t n = 0; n < full.size(); ++n) {
        CKelvoryDoc d(NoTemplates());
        Bytes part(full.begin(), full.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(CCoverFile::Read(d, part), CArchiveException) << "prefix of " << n << " bytes";
    }
}

TEST(CoverFile, CraftedFilesAreRefused) {
    const Bytes disc = NewClass("CDiscCanvas");
    const Bytes rectClass = NewClass("CRectangleObj");
    const Bytes oneRect = Cat({Le32(1), rectClass, RectData()});
    struct Case {
        const char* what;
        Bytes data;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"valid reference file", Cat({Le32(1), disc, CanvasHead(3), oneRect, Le32(0), EmptyTail()}),
         CArchiveException::none},
        {"null object record",
         Cat({Le32(1), disc, CanvasHead(3), Le32(1), Le16(0), Bytes(20, 0), Le32(0), EmptyTail()}),
         CArchiveException::badIndex},
        {"the same object twice in one list",
         Cat({Le32(1), disc, CanvasHead(3), Le32(2), rectClass, RectData(), Le16(4), Bytes(20, 0), Le32(0),
              EmptyTail()}),
         CArchiveException::badIndex},
        {"the canvas as its own object",
         Cat({Le32(1), disc, CanvasHead(3), Le32(1), Le16(2), Bytes(20, 0), Le32(0), EmptyTail()}),
         CArchiveException::badIndex},
        {"rectangle record with text kind",
         Cat({Le32(1), disc, CanvasHead(3), Le32(1), rectClass, RectData(2), Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"bare base object",
         Cat({Le32(1), disc, CanvasHead(3), Le32(1), NewClass("CBaseObject"), Le16(0), Rect(0, 0, 1, 1),
              Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"canvas kind 0xFFFF (-1)", Cat({Le32(1), NewClass("CCanvas"), CanvasHead(-1), Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"canvas kind 4", Cat({Le32(1), NewClass("CCanvas"), CanvasHead(4), Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"plain canvas with the disc kind",
         Cat({Le32(1), NewClass("CCanvas"), CanvasHead(3), Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"disc canvas with the inlay kind",
         Cat({Le32(1), disc, CanvasHead(2), Le32(0), Le32(0), EmptyTail()}), CArchiveException::badClass},
        {"two canvases of one kind",
         Cat({Le32(2), NewClass("CCanvas"), CanvasHead(0), Le32(0), Le16(0x8001), CanvasHead(0), Le32(0),
              EmptyTail()}),
         CArchiveException::generic},
        {"track record as a canvas", Cat({Le32(1), NewClass("CTrackInfo"), WStr(""), WStr(""), WStr("")}),
         CArchiveException::badClass},
        {"canvas as a track", Cat({Le32(0), Le32(0), Le32(1), NewClass("CCanvas"), CanvasHead(0), Le32(0)}),
         CArchiveException::badClass},
        {"unknown class", Cat({Le32(1), NewClass("CEllipseObj"), CanvasHead(0), Le32(0), EmptyTail()}),
         CArchiveException::badClass},
        {"huge canvas count", Cat({Le32(0x7FFFFFFF), disc}), CArchiveException::limit},
        {"negative canvas count", Le32(-1), CArchiveException::limit},
        {"huge guide count",
         Cat({Le32(1), NewClass("CCanvas"), Le16(0), Le32(1), Le32(1), Le32(1000000), Le32(0)}),
         CArchiveException::limit},
        {"huge object count", Cat({Le32(1), NewClass("CCanvas"), CanvasHead(0), Le32(50000000), EmptyTail()}),
         CArchiveException::limit},
        {"huge field count", Cat({Le32(0), Le32(0x40000000), WStr("a"), WStr("b"), Le32(0)}),
         CArchiveException::limit},
        {"field string past the end", Cat({Le32(0), Le32(1), Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xF0, 0xFF}}),
         CArchiveException::endOfFile},
        {"huge track count", Cat({Le32(0), Le32(0), Le32(0x10000000)}), CArchiveException::limit},
    };
    for (const Case& c : cases) {
        CKelvoryDoc doc(NoTemplates());
        CArchiveException::Cause cause = CArchiveException::none;
        try {
            CCoverFile::Read(doc, c.data);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}

TEST(CoverFile, FaceNameIsTerminatedAndOtherFontBytesKept) {
    CKelvoryDoc doc(NoTemplates());
    doc.m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_FRONT, 100, 100));
    auto text = std::make_unique<CTextObj>(0, 0, 10, -10);
    for (WCHAR& c : text->m_font.lfFaceName)
        c = u'F';
    text->m_font.lfStrikeOut = 9; // bytes the editor never sets survive
    text->m_font.lfOutPrecision = 3;
    doc.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.push_back(std::move(text));
    Bytes data = CCoverFile::Write(doc);
    CKelvoryDoc back(NoTemplates());
    CCoverFile::Read(back, data);
    auto* t = dynamic_cast<CTextObj*>(back.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.front().get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_font.lfFaceName[31], u'\0');
    EXPECT_EQ(t->FaceName(), std::u16string(31, u'F'));
    EXPECT_EQ(t->m_font.lfStrikeOut, 9);
    EXPECT_EQ(t->m_font.lfOutPrecision, 3);
}

TEST(CoverFile, DiscCanvasGuidesFromHoleAndHeight) {
    struct Case {
        int hole, height, inner;
    };
    for (const Case& c : {Case{2200, 11700, 4750}, Case{2201, 11700, 4749}, Case{12000, 11700, -150}}) {
        CDiscCanvas d(c.hole, 11700, c.height);
        EXPECT_EQ(d.m_nKind, kelvory::CANVAS_DISC);
        EXPECT_EQ(d.m_guides, (std::vector<std::int32_t>{0, c.inner})) << c.hole;
    }
}

TEST(CoverFile, PictureFallbackBesideTheCoverFile) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "moved");
    std::ofstream(dir / "moved/foto.png") << "x";
    std::ofstream(dir / "moved/real.png") << "x";
    struct Case {
        std::u16string stored;
        bool loaded;
        std::string finalPath; // empty: the stored path unchanged
    };
    const Case cases[] = {
        {u"C:\\Fotos\\foto.png", true, dir / "moved/foto.png"},
        {u"/home/otro/fotos/foto.png", true, dir / "moved/foto.png"},
        {u"foto.png", true, ""}, // relative: beside the cover file, kept as stored
        {u"/home/otro/fotos/falta.png", false, ""},
        {u"C:\\Fotos\\", false, ""},
        {u"", false, ""},
    };
    for (const Case& c : cases) {
        FakePictureLoader loader;
        CKelvoryDoc doc(NoTemplates(), &loader);
        doc.m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_FRONT, 100, 100));
        doc.GetCanvas(kelvory::CANVAS_FRONT)
            ->m_objects.push_back(std::make_unique<CImageObj>(0, 0, 1, -1, c.stored, nullptr));
        WriteFile(dir / "moved/c.cover", CCoverFile::Write(doc));
        CKelvoryDoc back(NoTemplates(), &loader);
        ASSERT_TRUE(back.OnOpenDocument(dir / "moved/c.cover")) << back.LastError();
        auto* img = dynamic_cast<CImageObj*>(back.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.front().get());
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->m_picture != nullptr, c.loaded) << core::Utf16ToUtf8(c.stored);
        EXPECT_EQ(core::Utf16ToUtf8(img->m_strPath),
                  c.finalPath.empty() ? core::Utf16ToUtf8(c.stored) : c.finalPath);
        // Saving writes the path as it now stands.
        CKelvoryDoc again(NoTemplates());
        CCoverFile::Read(again, CCoverFile::Write(back));
        EXPECT_EQ(dynamic_cast<CImageObj*>(again.GetCanvas(0)->m_objects.front().get())->m_strPath,
                  img->m_strPath);
    }
    // The fallback looks beside the cover file, not in the process's current folder, which
    // reading leaves alone.
    {
        std::filesystem::create_directories(dir / "elsewhere");
        std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir / "moved");
        FakePictureLoader loader;
        CKelvoryDoc doc(NoTemplates(), &loader);
        doc.m_canvases.push_back(std::make_unique<CCanvas>(kelvory::CANVAS_FRONT, 100, 100));
        doc.GetCanvas(kelvory::CANVAS_FRONT)
            ->m_objects.push_back(std::make_unique<CImageObj>(0, 0, 1, -1, u"D:\\x\\foto.png", nullptr));
        WriteFile(dir / "elsewhere/c.cover", CCoverFile::Write(doc));
        CKelvoryDoc back(NoTemplates(), &loader);
        ASSERT_TRUE(back.OnOpenDocument(dir / "elsewhere/c.cover"));
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "moved"));
        std::filesystem::current_path(before);
        auto* img = dynamic_cast<CImageObj*>(back.GetCanvas(kelvory::CANVAS_FRONT)->m_objects.front().get());
        EXPECT_EQ(img->m_picture, nullptr);
        EXPECT_EQ(loader.asked.back(), dir / "elsewhere/foto.png");
    }
    // A path that exists is loaded as it stands.
    FakePictureLoader loader;
    CImageObj direct(0, 0, 1, -1, core::Utf8ToUtf16(dir / "moved/real.png"), &loader, "/elsewhere");
    EXPECT_NE(direct.m_picture, nullptr);
    EXPECT_EQ(loader.asked, (std::vector<std::string>{dir / "moved/real.png"}));
}

TEST(CoverFile, BrokenFileLeavesTheDocumentEmptyAndUntitled) {
    TempFolder dir;
    Bytes golden = Golden();
    WriteFile(dir / "cut.cover", Bytes(golden.begin(), golden.end() - 3));
    CKelvoryDoc doc(NoTemplates());
    doc.CreateCdCover();
    doc.SetPathName(dir / "before.cover");
    EXPECT_FALSE(doc.OnOpenDocument(dir / "cut.cover"));
    EXPECT_TRUE(doc.m_canvases.empty());
    EXPECT_TRUE(doc.m_tracks.empty());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_NE(doc.LastError().find("end of file"), std::string::npos) << doc.LastError();
    EXPECT_FALSE(doc.OnOpenDocument(dir / "missing.cover"));
}

} // namespace
