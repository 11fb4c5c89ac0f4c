// The transition choices, the chooser's preselection and OK (stored bytes, undo notification,
// keeping the value without a selection) and the generated pictures.
#include "TestServers.h"
#include "TransitionChooser.h"
#include "TransitionPictures.h"

#include "com/Com.h"
#include "NotifySink.h"
#include "editing/WipeMask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

using namespace fenmarrow;

namespace {

class TransitionChooserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    }
    void SetUp() override {
        ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
        ComPtr<IDESVideoSource> video;
        ASSERT_EQ(com::CreateInstance(CLSID_DESVideoSource, video), S_OK);
        source = ComPtr<IUnknown>(video.Get()).As<ITimelineSource>();
        ASSERT_TRUE(source);
        sink = core::MakeCom<CNotifySink>();
        sink->SetHandler([this](long id, IUnknown*) { ids.push_back(id); });
        timeline->AddNotifySink(sink.Get());
    }
    void TearDown() override { timeline->RemoveNotifySink(sink.Get()); }
    std::vector<BYTE> Stored() {
        std::vector<BYTE> b(4, 0xCC);
        if (FAILED(source->GetData(DATAKEY_CLIP_TRANSITION, b.data(), 4)))
            b.clear();
        return b;
    }
    ComPtr<ITimeline> timeline;
    ComPtr<ITimelineSource> source;
    ComPtr<CNotifySink> sink;
    std::vector<long> ids;
};

} // namespace

TEST(TransitionChoices, FundirThen99WipesEndingWith264) {
    const auto& c = TransitionChoices();
    ASSERT_EQ(c.size(), 100u);
    EXPECT_EQ(c.front().value, 0);
    EXPECT_EQ(c.front().caption, "Fundir");
    EXPECT_EQ(c.back().value, 264);
    EXPECT_EQ(c.back().caption, "SMPTE Wipe 264");
    for (std::size_t i = 1; i < c.size(); ++i)
        EXPECT_LT(c[i - 1].value, c[i].value);
    EXPECT_EQ(TransitionRow(9), -1);
    EXPECT_EQ(TransitionRow(1), 1);
}

TEST_F(TransitionChooserTest, OkStoresTheValueInsideAnUndoableChange) {
    CTransitionChooser chooser(source.Get());
    EXPECT_EQ(chooser.Selected(), 0); // never set: "Fundir"
    chooser.Select(TransitionRow(101));
    ASSERT_EQ(chooser.Commit(timeline.Get()), S_OK);
    EXPECT_EQ(Stored(), (std::vector<BYTE>{0x65, 0, 0, 0}));
    EXPECT_EQ(ids, (std::vector<long>{CORENOTIFY_STORE_UNDO, CORENOTIFY_CHANGED}));

    CTransitionChooser again(source.Get());
    EXPECT_EQ(again.Current(), 101);
    EXPECT_EQ(again.Selected(), TransitionRow(101)); // preselected
    again.Select(-1);
    EXPECT_EQ(again.Commit(timeline.Get()), S_FALSE); // no selection keeps the earlier wipe
    EXPECT_EQ(Stored(), (std::vector<BYTE>{0x65, 0, 0, 0}));
    EXPECT_EQ(ids.size(), 2u);
}

TEST(TransitionPictures, EveryChoiceHasAKeyedPictureOfItsGeometry) {
    std::map<QByteArray, int> seen;
    for (const TransitionChoice& c : TransitionChoices()) {
        SCOPED_TRACE(c.value);
        const QImage p = TransitionPicture(c.value);
        ASSERT_EQ(p.size(), QSize(128, 128));
        EXPECT_EQ(p.depth(), 24);
        EXPECT_EQ(p.pixel(0, 0), kTransitionKey);
        EXPECT_EQ(p.pixel(127, 127), kTransitionKey);
        EXPECT_NE(p.pixel(64, 64), kTransitionKey);
        // Two choices share a picture only when their wipes are the same at every stage.
        const QByteArray bytes(reinterpret_cast<const char*>(p.constBits()), int(p.sizeInBytes()));
        if (auto it = seen.find(bytes); it != seen.end()) {
            for (double t : {0.1, 0.25, 0.5, 0.75, 0.9})
                EXPECT_EQ(editing::WipeMask(it->second, 64, 64, t), editing::WipeMask(c.value, 64, 64, t))
                    << it->second << " and " << c.value << " look alike but differ at " << t;
        }
        seen.emplace(bytes, c.value);
    }
    const QImage wipe1 = TransitionPicture(1); // left to right: the two halves differ
    EXPECT_NE(wipe1.pixel(30, 64), wipe1.pixel(98, 64));
    EXPECT_TRUE(TransitionPicture(9).isNull());
}
