// The multitrack view hosted in a widget, offscreen: a click through QTest selects a clip and
// moves the cursor, the rows are painted with their gradients, and a path dragged to a screen
// point reaches the view under it (cursor and selected track first, then AddFileRequest).
#include "SiteTestSupport.h"
#include "ClassTable.h"
#include "RavelinTestSupport.h"
#include "classes/MediaListCtrl.h"
#include "classes/MultitrackCtrl.h"
#include "multitrack/SendFileDrag.h"

#include "activex/qt/ControlSite.h"
#include "com/Com.h"
#include "core/Text.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace ravelin::test;

class MultitrackSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        controlstest::StartSiteApplication();
    }
    void SetUp() override {
        RegisterServer();
        timeline = Make<ITimeline>(CLSID_Timeline);
        video = MakeTrack(TRACKTYPE_VIDEO);
        audio = MakeTrack(TRACKTYPE_AUDIO);
        timeline->AddTrack(-1, video.Get());
        timeline->AddTrack(-1, audio.Get());
        video->AddClip(0, Fixed(40'000'000).Get(), &clip);
        host = std::make_unique<QWidget>();
        host->resize(800, 700);
        host->show();
        HRESULT hr = E_FAIL;
        site = ax::ControlSite::Create(host.get(), CLSID_MultitrackCtrl, 7, QRect(0, 0, 800, 700), &hr);
        ASSERT_EQ(hr, S_OK);
        site->SetEventHandler([this](int, DISPID id, const DISPPARAMS& p) {
            if (id == 3 && p.cArgs == 1 && p.rgvarg[0].vt == VT_BSTR)
                requested.push_back(core::BstrToUtf8(p.rgvarg[0].bstrVal));
        });
        control = static_cast<CMultitrackCtrl*>(static_cast<ax::CControl*>(site->Control()));
        ASSERT_EQ(control->Attach(timeline.Get()), S_OK);
    }
    void TearDown() override {
        host.reset();
        if (timeline)
            timeline->Clear();
    }
    ComPtr<ITimeline> timeline;
    ComPtr<ITimelineTrack> video, audio;
    ULONGLONG clip = 0;
    std::unique_ptr<QWidget> host;
    ax::ControlSite* site = nullptr;
    CMultitrackCtrl* control = nullptr;
    std::vector<std::string> requested;
};

TEST_F(MultitrackSiteTest, ClickSelectsAndRowsArePainted) {
    QTest::mouseClick(site, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_EQ(control->m_view.Selection(), std::vector<ULONGLONG>{clip});
    EXPECT_EQ(control->m_view.Cursor(), control->m_view.XToTime(100));
    QTest::mouseClick(site, Qt::LeftButton, Qt::NoModifier, QPoint(500, 150));
    EXPECT_TRUE(control->m_view.Selection().empty());
    EXPECT_EQ(control->m_view.SelectedTrack(), 1);
    const QImage shot = site->grab().toImage();
    EXPECT_EQ(shot.pixelColor(600, 100), QColor(222, 200, 158)); // the selected row's top
    EXPECT_EQ(shot.pixelColor(600, 0), QColor(158, 200, 222));   // the other row's top
    EXPECT_EQ(shot.pixelColor(600, 400), QColor(158, 200, 222)); // below the rows
    // Delete through the widget's key handling.
    QTest::mouseClick(site, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::keyClick(site, Qt::Key_Delete);
    long count = -1;
    video->GetClipCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(control->m_view.Selection().empty());
}

TEST_F(MultitrackSiteTest, DraggedPathReachesTheViewUnderTheCursor) {
    FileDragBlock block;
    ASSERT_TRUE(block.Set("/media/clip.mp4", 1));
    const QPoint at = site->mapToGlobal(QPoint(400, 150));
    EXPECT_EQ(controls::SendFileDrag(at, kFileDragQuery, block), 1);
    EXPECT_EQ(control->m_view.Cursor(), control->m_view.XToTime(400));
    EXPECT_EQ(control->m_view.SelectedTrack(), 1);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(controls::SendFileDrag(at, kFileDragDrop, block), 1);
    EXPECT_EQ(requested, std::vector<std::string>{"/media/clip.mp4"});
    EXPECT_EQ(controls::SendFileDrag(at, 5, block), 0);
    // Outside every control: nobody answers.
    EXPECT_EQ(controls::SendFileDrag(site->mapToGlobal(QPoint(5000, 5000)), kFileDragQuery, block), 0);
    // A path longer than the block holds is not taken.
    EXPECT_FALSE(block.Set(std::string(kFileDragMaxPath + 1, 'a'), 1));
    EXPECT_EQ(block.path, "/media/clip.mp4");
}

// The scroll bars: children of the site at the track area's edges, showing the view's SCROLLINFO,
// their actions run through the view's own arithmetic (whose result wins over Qt's step).
TEST_F(MultitrackSiteTest, ScrollBarsShowAndDriveTheView) {
    auto* h = site->findChild<QScrollBar*>(QStringLiteral("scrollbar-100"));
    auto* v = site->findChild<QScrollBar*>(QStringLiteral("scrollbar-101"));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(h->geometry(), QRect(0, 683, 783, 17));
    EXPECT_EQ(v->geometry(), QRect(783, 0, 17, 683));
    // Extent 300 s and a 150 s view in units of 10 ms: the platform's range 0-3000 with page 1500.
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum(), 1501);
    EXPECT_EQ(h->pageStep(), 1500);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->maximum(), 1); // two tracks, page 1
    const struct {
        QAbstractSlider::SliderAction action;
        LONGLONG begin;
        int value;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1'875'000, 18},
        {QAbstractSlider::SliderPageStepAdd, 151'875'000, 1500}, // fitted into the extent
        {QAbstractSlider::SliderToMinimum, 0, 0},
        {QAbstractSlider::SliderToMaximum, 150'000'000, 1500},  // not Qt's maximum of 1501
        {QAbstractSlider::SliderPageStepSub, 0, 0},
    };
    for (const auto& c : cases) {
        h->triggerAction(c.action);
        EXPECT_EQ(control->m_view.View().begin, std::min<LONGLONG>(c.begin, 150'000'000)) << c.action;
        EXPECT_EQ(h->value(), c.value) << c.action;
    }
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(control->m_view.FirstVisibleTrack(), 1);
    EXPECT_EQ(v->value(), 1);
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd); // clamped to the last track
    EXPECT_EQ(control->m_view.FirstVisibleTrack(), 1);
    v->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(control->m_view.FirstVisibleTrack(), 0);
    EXPECT_EQ(v->value(), 0);
    // A zoom shows at once in the bar.
    control->m_view.ZoomIn();
    EXPECT_EQ(h->pageStep(), int(control->m_view.View().GetLength() / 100'000));
}

// A file dragged with the left button from a media list below the view: each move asks the view
// under the cursor (which puts its cursor and selected track there), the release drops the path;
// a folder is never dragged and a release outside every control drops nothing.
TEST_F(MultitrackSiteTest, AFileDraggedFromTheMediaListReachesTheView) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mtdrag-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Clips");
    std::ofstream(dir / "song.wav") << "not really a song";
    host->resize(800, 900);
    HRESULT hr = E_FAIL;
    ax::ControlSite* list = ax::ControlSite::Create(host.get(), CLSID_MediaListCtrl, 8, QRect(0, 700, 760, 200), &hr);
    ASSERT_EQ(hr, S_OK);
    auto* media = static_cast<CMediaListCtrl*>(static_cast<ax::CControl*>(list->Control()));
    media->SetDirectory(dir.string());
    ASSERT_EQ(media->m_items.size(), 2u); // Clips, song.wav
    auto send = [list](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(list->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(list, &e);
    };
    // The second cell (row 1 of the first column): the file. Moved up over the audio row of the view.
    send(QEvent::MouseButtonPress, QPoint(100, 70), Qt::LeftButton);
    EXPECT_EQ(media->m_selected, 1);
    send(QEvent::MouseMove, QPoint(400, -550), Qt::LeftButton);
    EXPECT_EQ(control->m_view.Cursor(), control->m_view.XToTime(400));
    EXPECT_EQ(control->m_view.SelectedTrack(), 1);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(list->cursor().shape(), Qt::DragCopyCursor);
    send(QEvent::MouseMove, QPoint(300, -650), Qt::LeftButton);
    EXPECT_EQ(control->m_view.SelectedTrack(), 0);
    send(QEvent::MouseButtonRelease, QPoint(300, -650), Qt::NoButton);
    EXPECT_EQ(requested, std::vector<std::string>{(dir / "song.wav").string()});
    EXPECT_EQ(control->m_view.Cursor(), control->m_view.XToTime(300));
    // A folder is not dragged.
    requested.clear();
    send(QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(400, -550), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(400, -550), Qt::NoButton);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(control->m_view.SelectedTrack(), 0);
    // Released over the list itself: nothing dropped, the no-drop cursor while there.
    send(QEvent::MouseButtonPress, QPoint(100, 70), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(600, 20), Qt::LeftButton);
    EXPECT_EQ(list->cursor().shape(), Qt::ForbiddenCursor);
    send(QEvent::MouseButtonRelease, QPoint(600, 20), Qt::NoButton);
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    std::filesystem::remove_all(dir);
}

} // namespace
