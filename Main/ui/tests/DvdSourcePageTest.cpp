// The video DVD source's page and title properties dialog on the source's test disc: titles and
// captions, check marks across drive changes, a device arrival while the dialog is open, and the
// dialog's preview (the first picture, a subtitle seen after a seek, the marks).
#include "DvdPreviewSound.h"
#include "DvdSourceFixture.h"
#include "MediaListCtrl.h"
#include "TitlePropertiesDlg.h"
#include "VideoDVDSrcPage.h"

#include "devices/ComponentSetup.h"
#include "devices/DvdTitleGraph.h"
#include "devices/VideoDVDSrcDev.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/Notifications.h"
#include "engine/UserInterface.h"

#include "com/Com.h"
#include "core/ComObject.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace dvdsource_test;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_dvd_page_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class NoDrives : public discfiles::IOpticalDriveList {
public:
    std::vector<discfiles::OpticalDrive> Scan() override { return {}; }
};

class DvdPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        App();
        RegisterFilterLibrary();
        CoInitialize(nullptr);
        RegisterTransferComponents();
        SetUserInterface(std::make_shared<CConsoleUserInterface>(stdout));
    }
    void SetUp() override {
        ASSERT_TRUE(fs::exists(SourceDisc() / "stamp")) << "the test disc was not built";
        device = std::make_unique<CVideoDVDSrcDev>(nullptr, std::make_unique<NoDrives>());
        device->SelectDriveById((SourceDisc() / "DVD.iso").string());
        page = std::make_unique<CVideoDVDSrcPage>(nullptr, device.get());
        page->OnFirstShow();
    }
    void TearDown() override {
        page.reset();
        device.reset();
    }
    std::unique_ptr<CVideoDVDSrcDev> device;
    std::unique_ptr<CVideoDVDSrcPage> page;
};

// Mean of the picture's pixels in the subtitle box (the picture scaled to 720 x 576).
int BoxLevel(const QImage& frame) {
    if (frame.isNull())
        return -1;
    const QImage full = frame.scaled(720, 576).convertToFormat(QImage::Format_RGB32);
    long sum = 0, n = 0;
    for (int y = 420; y < 460; ++y)
        for (int x = 310; x < 410; ++x, ++n)
            sum += qGray(full.pixel(x, y));
    return int(sum / n);
}

TEST_F(DvdPage, ListsTheTitlesWithTheirCaptions) {
    ASSERT_EQ(page->DriveCombo()->count(), 1);
    EXPECT_EQ(page->DriveCombo()->itemText(0).toStdString(), "DVD.iso (MOVIE_01)");
    const auto& rows = page->List()->Model().Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].caption, "Título 1\nDuración:\t0:12\nAudio:\tInglés (Dolby Digital, Estéreo)\n"
                               "Subtítulos:\tSin subtítulos");
}

TEST_F(DvdPage, ChecksStayByPositionAcrossADriveChange) {
    ASSERT_TRUE(fs::exists(ReaderDisc() / "stamp"));
    device->SelectDriveById((ReaderDisc() / "test.iso").string());
    device->SetSelectedDrive(0);
    page->RefreshDrives();
    ASSERT_EQ(page->DriveCombo()->count(), 2);
    page->List()->Model().SetChecked(0, true);
    page->OnDriveChosen(1);
    EXPECT_GT(page->List()->Model().Rows().size(), 1u);
    EXPECT_EQ(page->List()->Model().CheckedRows(), std::vector<int>{0});
    page->List()->Model().SetChecked(1, true);
    page->OnDriveChosen(0);
    EXPECT_EQ(page->List()->Model().CheckedRows(), std::vector<int>{0});
    EXPECT_EQ(page->CollectCheckedTitles(), std::vector<int>{0});
    page->ClearTitleChecks();
    EXPECT_TRUE(page->CollectCheckedTitles().empty());
}

TEST_F(DvdPage, AnArrivalWhileTheDialogIsOpenWaitsForItToClose) {
    page->List()->SetSelectedRows({0});
    dvd::CTitleInfo* before = device->GetTitle(0);
    before->audioIndex = 1; // a choice the re-read forgets
    bool titleKept = false;
    page->runDialog = [&](CTitlePropertiesDlg&) {
        page->OnAppNotify(NOTIFY_DEVICE_ARRIVAL, 0);
        titleKept = device->GetTitle(0) == before && before->audioIndex == 1;
        return int(QDialog::Accepted);
    };
    page->ShowTitleProperties();
    EXPECT_TRUE(titleKept);
    // Read again once the dialog closed.
    ASSERT_EQ(device->GetTitles().size(), 1u);
    EXPECT_EQ(device->GetTitle(0)->audioIndex, 0);
}

TEST_F(DvdPage, ThePreviewShowsTheTitleAndTheChosenSubtitle) {
    dvd::CTitleInfo* title = device->GetTitle(0);
    ASSERT_TRUE(title);
    CTitlePropertiesDlg dlg(nullptr, title);
    ASSERT_TRUE(dlg.Initialize());
    EXPECT_EQ(dlg.AudioCombo()->count(), 2);
    ASSERT_EQ(dlg.SubtitleCombo()->count(), 2);
    EXPECT_EQ(dlg.SubtitleCombo()->currentIndex(), 0);
    EXPECT_EQ(dlg.PlayButton()->text().toStdString(), "Reproducir");
    ASSERT_TRUE(dlg.WaitForFrame(5000));
    const QImage first = dlg.LastFrame();
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(qBlue(first.pixel(first.width() / 2, first.height() / 4)), 150); // the blue picture
    EXPECT_LT(BoxLevel(first), 100);

    dlg.SubtitleCombo()->setCurrentIndex(1); // "Español": the white box from 1 s to 4 s
    EXPECT_EQ(title->subtitleIndex, 0);
    dlg.Trackbar()->setValue(208); // 2.5 s of 12
    dlg.SeekToTrackbar();
    QApplication::processEvents();
    EXPECT_GT(BoxLevel(dlg.LastFrame()), 200);
    dlg.MarkStart();
    EXPECT_NEAR(double(title->startPosition) / 1e7, 2.5, 0.6);
    dlg.Trackbar()->setValue(750);
    dlg.SeekToTrackbar();
    dlg.MarkStop();
    EXPECT_NEAR(double(title->stopPosition) / 1e7, 9.0, 0.6);
    EXPECT_NEAR(dlg.TrackbarSelection().start, 208, 50);
    EXPECT_NEAR(dlg.TrackbarSelection().end, 750, 50);
    EXPECT_LT(BoxLevel(dlg.LastFrame()), 100);
}

TEST_F(DvdPage, APreviewThatCannotBeBuiltClosesTheDialog) {
    dvd::CTitleInfo title(std::string_view("vobfile=/nowhere/VIDEO_TS/VTS_01_%3F.VOB&range=0,200&duration=3"));
    CTitlePropertiesDlg dlg(nullptr, &title);
    EXPECT_EQ(dlg.exec(), int(QDialog::Accepted));
}

TEST(DvdSoundBuffer, KeepsTheNewestAndFillsWithSilence) {
    CDvdSoundBuffer buffer(8);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    buffer.Push("abcdef", 6);
    buffer.Push("ghij", 4); // "ab" dropped
    char out[12];
    ASSERT_EQ(buffer.read(out, sizeof out), qint64(sizeof out));
    EXPECT_EQ(std::string(out, 8), "cdefghij");
    EXPECT_EQ(std::string(out + 8, 4), std::string(4, '\0'));
    EXPECT_EQ(buffer.bytesAvailable(), 0);
}

// The title's AC-3 sound decoded into the preview's sound renderer: 48 kHz stereo arrives.
TEST_F(DvdPage, TheSoundRendererTakesTheDecodedSound) {
    const dvd::CTitleInfo* title = device->GetTitle(0);
    ASSERT_TRUE(title);
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               graph.GetVoidAddress()),
              S_OK);
    ComPtr<IPin> video, audio;
    ASSERT_EQ(BuildTitleGraph(graph, *title, video, audio, nullptr), S_OK);
    auto buffer = std::make_shared<CDvdSoundBuffer>(std::size_t(1) << 24);
    ComPtr<CDvdPreviewSound> sound = core::MakeCom<CDvdPreviewSound>(buffer);
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(sound.Get()));
    ComPtr<IPin> in;
    ASSERT_EQ(graph->AddFilter(filter, u"Sound"), S_OK);
    ASSERT_EQ(filter->FindPin(u"In", &in), S_OK);
    ASSERT_EQ(graph->Connect(audio, in), S_OK);
    EXPECT_EQ(sound->Format().sampleRate(), 48000);
    EXPECT_EQ(sound->Format().channelCount(), 2);
    graph.As<IMediaFilter>()->SetSyncSource(nullptr);
    auto control = graph.As<IMediaControl>();
    auto events = graph.As<IMediaEvent>();
    ASSERT_EQ(control->Run(), S_OK);
    long code = 0;
    EXPECT_EQ(events->WaitForCompletion(20000, &code), S_OK);
    // Twelve seconds of 48 kHz stereo 16-bit sound, give or take a frame.
    EXPECT_NEAR(double(buffer->bytesAvailable()) / (48000.0 * 4), 12.0, 0.2);
    control->Stop();
}

} // namespace
