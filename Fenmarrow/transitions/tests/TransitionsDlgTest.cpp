// The transition chooser's window: 100 pictures, the clip's value selected, OK without a
// selection keeping it, Cancel storing nothing.
#include "TestServers.h"
#include "TransitionsDlg.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <cstdlib>

using namespace fenmarrow;

TEST(TransitionsDlg, ListSelectionOkAndCancel) {
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    static int argc = 1;
    static char name[] = "transitions_dialog";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ComPtr<ITimeline> timeline;
    ComPtr<IDESVideoSource> video;
    ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
    ASSERT_EQ(com::CreateInstance(CLSID_DESVideoSource, video), S_OK);
    auto source = ComPtr<IUnknown>(video.Get()).As<ITimelineSource>();
    std::int32_t value = 7;
    source->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&value), 4);
    {
        CTransitionsDlg dlg(source.Get(), timeline.Get(), nullptr);
        ASSERT_EQ(dlg.List()->count(), 100);
        EXPECT_EQ(dlg.List()->item(99)->text(), QStringLiteral("SMPTE Wipe 264"));
        EXPECT_EQ(dlg.List()->currentItem()->text(), QStringLiteral("SMPTE Wipe 7"));
        dlg.List()->setCurrentRow(TransitionRow(101));
        dlg.reject(); // Cancel stores nothing
    }
    EXPECT_EQ(ClipTransition(source.Get()), 7);
    {
        CTransitionsDlg dlg(source.Get(), timeline.Get(), nullptr);
        dlg.List()->clearSelection();
        dlg.accept(); // no selection: the earlier wipe stays
    }
    EXPECT_EQ(ClipTransition(source.Get()), 7);
    {
        CTransitionsDlg dlg(source.Get(), timeline.Get(), nullptr);
        dlg.List()->setCurrentRow(TransitionRow(101));
        dlg.accept();
    }
    EXPECT_EQ(ClipTransition(source.Get()), 101);
}
