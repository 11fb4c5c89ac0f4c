// The cover document: built-in sets, field expansion, clipboard, arrange, undo and redo.
#include "KelvoryDoc.h"
#include "CoverFile.h"
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "RectangleObj.h"
#include "TextObj.h"

#include <gtest/gtest.h>

namespace {

CTemplateCatalog NoTemplates() {
    return CTemplateCatalog("", "");
}

struct CanvasShape {
    int kind, width, height;
    std::vector<std::int32_t> guides;
    bool operator==(const CanvasShape&) const = default;
};

std::vector<CanvasShape> Shapes(const CKelvoryDoc& doc) {
    std::vector<CanvasShape> out;
    for (const auto& c : doc.m_canvases)
        out.push_back({c->m_nKind, c->m_nWidth, c->m_nHeight, c->m_guides});
    return out;
}

TEST(KelvoryDoc, BuiltInSets) {
    struct Case {
        bool dvd;
        std::vector<CanvasShape> shapes;
    };
    const Case cases[] = {
        {false,
         {{3, 11700, 11700, {0, 4750}},
          {2, 13800, 11800, {600, 13200}},
          {0, 12100, 12100, {}},
          {1, 12100, 12100, {}}}},
        {true,
         {{3, 11700, 11700, {0, 4750}},
          {2, 27300, 18300, {12950, 14350}},
          {0, 12500, 17500, {}},
          {1, 12500, 17500, {}}}},
    };
    for (const Case& c : cases) {
        CKelvoryDoc doc(NoTemplates());
        doc.SetNewCoverChooser([&] { return CKelvoryDoc::NewCoverChoice{{}, c.dvd}; });
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(Shapes(doc), c.shapes) << c.dvd;
        auto* disc = dynamic_cast<CDiscCanvas*>(doc.GetCanvas(kelvory::CANVAS_DISC));
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(disc->m_nHoleDiameter, 2200);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), "");
    }
    // A cancelled New dialog leaves its initial state: CD, no template.
    CKelvoryDoc doc(NoTemplates());
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetCanvas(kelvory::CANVAS_INLAY)->m_nWidth, 13800);
}

TEST(KelvoryDoc, ExpandFields) {
    struct Case {
        const char* what;
        bool tracks;
        std::u16string text, expected;
    };
    const Case cases[] = {
        {"plain", false, u"sin campos", u"sin campos"},
        {"field", false, u"<disctitle>!", u"Mi disco!"},
        {"back to back", false, u"<disctitle><discartist>", u"Mi discoYo"},
        {"unknown name kept", false, u"a <nada> b", u"a <nada> b"},
        {"no closing bracket", false, u"x <disctitle y", u"x <disctitle y"},
        {"closing after unknown", false, u"<a<disctitle>", u"<a<disctitle>"},
        {"empty name", false, u"<>", u"<>"},
        {"value not rescanned", false, u"<loop>", u"<disctitle>"},
        {"case-sensitive names", false, u"<DiscTitle>", u"<DiscTitle>"},
        {"numbers", true, u"<tracknumbers>", u"1.\n2.\n3.\n"},
        {"titles with an empty one", true, u"<tracktitles>", u"Uno\n\nTres\n"},
        {"artists", true, u"<trackartists>", u"A\nB\nC\n"},
        {"play times", true, u"<trackplaytimes>", u"1:00\n2:00\n\n"},
        {"no tracks: empty list, stale stored field ignored", false, u"[<tracktitles>]", u"[]"},
    };
    for (const Case& c : cases) {
        CKelvoryDoc doc(NoTemplates());
        doc.m_fields.Set(u"disctitle", u"Mi disco");
        doc.m_fields.Set(u"discartist", u"Yo");
        doc.m_fields.Set(u"loop", u"<disctitle>");
        doc.m_fields.Set(u"tracktitles", u"viejo\n"); // as an older file may carry it
        if (c.tracks) {
            doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Uno", u"A", u"1:00"));
            doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"", u"B", u"2:00"));
            doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Tres", u"C", u""));
        }
        EXPECT_EQ(doc.ExpandFields(c.text), c.expected) << c.what;
    }
}

TEST(KelvoryDoc, TrackFieldsAreComputedAndNeverStored) {
    CKelvoryDoc doc(NoTemplates());
    doc.CreateCdCover();
    doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"Uno", u"A", u"1:00"));
    EXPECT_EQ(doc.ExpandFields(u"<tracktitles>"), u"Uno\n");
    doc.m_tracks.clear(); // every track deleted: the list is empty at once
    EXPECT_EQ(doc.ExpandFields(u"<tracktitles>"), u"");
    doc.m_fields.Set(u"trackartists", u"viejo");
    doc.m_fields.Set(u"disctitle", u"T");
    CKelvoryDoc back(NoTemplates());
    CCoverFile::Read(back, CCoverFile::Write(doc));
    ASSERT_EQ(back.m_fields.Size(), 1u);
    EXPECT_EQ(back.m_fields.Entries()[0].first, u"disctitle");
}

class DocWithObjects : public ::testing::Test {
protected:
    void SetUp() override {
        doc.CreateDvdCover();
        for (int i = 0; i < 4; ++i) {
            auto r = std::make_unique<CRectangleObj>();
            r->m_rect = {i * 100, -i * 100, i * 100 + 50, -i * 100 - 50};
            r->m_crFill = i; // identifies the object
            front().push_back(std::move(r));
        }
    }
    ObjectList& front() { return doc.GetCanvas(kelvory::CANVAS_FRONT)->m_objects; }
    std::vector<int> Order() {
        std::vector<int> ids;
        for (const auto& o : front())
            ids.push_back(static_cast<CRectangleObj*>(o.get())->m_crFill);
        return ids;
    }
    void Select(std::initializer_list<int> ids) {
        for (auto& o : front())
            o->m_bSelected = std::find(ids.begin(), ids.end(),
                                       static_cast<CRectangleObj*>(o.get())->m_crFill) != ids.end();
    }
    CKelvoryDoc doc{NoTemplates()};
};

TEST_F(DocWithObjects, ThreePastesMoveTenMillimetresEach) {
    Select({1});
    doc.CopySelected(kelvory::CANVAS_FRONT);
    ASSERT_TRUE(doc.HasClipboard());
    for (int n = 1; n <= 3; ++n) {
        doc.PasteObjects(kelvory::CANVAS_FRONT);
        const CBaseObject& pasted = *front().back();
        EXPECT_EQ(pasted.m_rect.left, 100 + 1000 * n) << n;
        EXPECT_EQ(pasted.m_rect.right, 150 + 1000 * n) << n;
        EXPECT_EQ(pasted.m_rect.top, -100 - 1000 * n) << n;
        EXPECT_EQ(pasted.m_rect.bottom, -150 - 1000 * n) << n;
        EXPECT_TRUE(pasted.m_bSelected);
        int selected = 0;
        for (const auto& o : front())
            selected += o->m_bSelected;
        EXPECT_EQ(selected, 1) << "only the pasted copy is selected";
    }
    EXPECT_EQ(front().size(), 7u);
    // A new copy resets the offset.
    Select({2});
    doc.CopySelected(kelvory::CANVAS_FRONT);
    doc.PasteObjects(kelvory::CANVAS_FRONT);
    EXPECT_EQ(front().back()->m_rect.left, 200 + 1000);
    // The clipboard survives New, and pastes into another canvas.
    doc.OnNewDocument();
    doc.PasteObjects(kelvory::CANVAS_DISC);
    EXPECT_EQ(doc.GetCanvas(kelvory::CANVAS_DISC)->m_objects.size(), 1u);
}

TEST_F(DocWithObjects, ArrangeMovesTheFirstSelectedOnly) {
    struct Case {
        std::initializer_list<int> selected;
        int step;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{1}, 1, {0, 2, 1, 3}}, {{1}, 2, {0, 2, 3, 1}},  {{1}, -1, {1, 0, 2, 3}},   {{2}, -2, {2, 0, 1, 3}},
        {{3}, 1, {0, 1, 2, 3}}, {{3}, 2, {0, 1, 2, 3}},  {{0}, -1, {0, 1, 2, 3}},   {{0}, -2, {0, 1, 2, 3}},
        {{0}, 2, {1, 2, 3, 0}}, {{3}, -2, {3, 0, 1, 2}}, {{1, 2}, 2, {0, 2, 3, 1}}, {{}, 2, {0, 1, 2, 3}},
        {{2}, 1, {0, 1, 3, 2}}, {{2}, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        doc.m_canvases.clear();
        SetUp();
        Select(c.selected);
        doc.ArrangeSelected(kelvory::CANVAS_FRONT, c.step);
        EXPECT_EQ(Order(), c.order) << "step " << c.step;
    }
}

TEST_F(DocWithObjects, DeleteAndSelectAll) {
    Select({0, 3});
    doc.DeleteSelected(kelvory::CANVAS_FRONT);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2}));
    doc.SelectAll(kelvory::CANVAS_FRONT, true);
    for (const auto& o : front())
        EXPECT_TRUE(o->m_bSelected);
    // No canvas of the kind: nothing happens.
    doc.m_canvases.remove_if([](const auto& c) { return c->m_nKind == kelvory::CANVAS_BACK; });
    doc.SelectAll(kelvory::CANVAS_BACK, true);
    doc.PasteObjects(kelvory::CANVAS_BACK);
    doc.ArrangeSelected(kelvory::CANVAS_BACK, 2);
}

TEST_F(DocWithObjects, UndoRedo) {
    auto edit = [&](int fill) {
        doc.SaveEditingState(u"Mover", true);
        static_cast<CRectangleObj*>(front().front().get())->m_crFill = fill;
        doc.SetModifiedFlag();
    };
    auto first = [&] { return static_cast<CRectangleObj*>(front().front().get())->m_crFill; };
    EXPECT_FALSE(doc.CanUndo());
    edit(10);
    edit(20);
    doc.Undo();
    EXPECT_EQ(first(), 10);
    EXPECT_TRUE(doc.CanRedo());
    doc.Redo();
    EXPECT_EQ(first(), 20);
    doc.Undo(); // undo after a redo restores the state before the redo
    EXPECT_EQ(first(), 10);
    doc.Undo();
    EXPECT_EQ(first(), 0);
    EXPECT_EQ(doc.RedoDepth(), 2u);
    edit(30); // a new edit empties the redo list
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.UndoDescription(), u"Mover");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocWithObjects, TitleDialogKeepsRedoUntilOk) {
    doc.SaveEditingState(u"Mover", true);
    front().pop_back();
    doc.Undo();
    ASSERT_EQ(doc.RedoDepth(), 1u);
    std::size_t undoBefore = doc.UndoDepth();
    EXPECT_FALSE(doc.EditTitleInformation([](CKelvoryDoc&) { return false; }));
    EXPECT_EQ(doc.UndoDepth(), undoBefore);
    EXPECT_EQ(doc.RedoDepth(), 1u) << "a cancelled dialog keeps the redo history";
    EXPECT_TRUE(doc.EditTitleInformation([](CKelvoryDoc& d) {
        d.m_fields.Set(u"disctitle", u"");
        return true;
    }));
    EXPECT_EQ(doc.RedoDepth(), 0u);
    EXPECT_EQ(doc.UndoDepth(), undoBefore + 1);
    EXPECT_EQ(doc.UndoDescription(), u"Informaci\u00F3n de t\u00EDtulo cambiada");
    EXPECT_EQ(doc.m_fields.Get(u"disctitle"), u"");
    doc.Undo();
    EXPECT_FALSE(doc.m_fields.Contains(u"disctitle"));
}

TEST_F(DocWithObjects, UndoDepthIsBounded) {
    for (int i = 0; i < int(CKelvoryDoc::kMaxUndo) + 25; ++i) {
        doc.SaveEditingState(u"Mover", true);
        static_cast<CRectangleObj*>(front().front().get())->m_crFill = 1000 + i;
    }
    EXPECT_EQ(doc.UndoDepth(), CKelvoryDoc::kMaxUndo);
    while (doc.CanUndo())
        doc.Undo();
    // The oldest snapshots were dropped: the earliest state left is after 25 edits.
    EXPECT_EQ(static_cast<CRectangleObj*>(front().front().get())->m_crFill, 1000 + 24);
}

} // namespace
