// The slide show page and its dialogs: thumbnails and captions, where an added picture goes, the
// properties dialog's whole seconds, deleting selected slides with the Delete key, and the preview
// dialog playing the show (pictures in order with their black bands) until "Detener".
#include "MediaListCtrl.h"
#include "SlidePropertiesDlg.h"
#include "SlideShowDlg.h"
#include "SlideShowSrcPage.h"
#include "VideoSurfaceWidget.h"

#include "devices/ComponentSetup.h"

#include "com/Com.h"
#include "mediagraph/Uuids.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_slideshow_page_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class SlideShowPage : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetUserInterface(std::make_shared<CConsoleUserInterface>(stdout));
        dir_ = fs::temp_directory_path() / ("slideshow-page-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        device_ = std::make_unique<CSlideShowSrcDev>(nullptr, (dir_ / "show.xml").string());
        page_ = std::make_unique<CSlideShowSrcPage>(nullptr, device_.get());
        page_->chooseFile = [this](const QString&, const QString&) { return next_; };
    }
    void TearDown() override {
        page_.reset();
        device_.reset();
        fs::remove_all(dir_);
    }
    std::string Picture(const std::string& name, int w, int h, Qt::GlobalColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    void Add(const std::string& path) {
        next_ = QString::fromStdString(path);
        page_->AddPicture();
    }
    std::string Names() {
        std::string s;
        for (const auto& slide : device_->GetSlides())
            s += fs::path(slide.path).filename().string() + " ";
        return s;
    }

    fs::path dir_;
    QString next_;
    std::unique_ptr<CSlideShowSrcDev> device_;
    std::unique_ptr<CSlideShowSrcPage> page_;
};

TEST_F(SlideShowPage, ThumbnailsCaptionsAndWhereAPictureGoes) {
    const std::string broken = (dir_ / "roto.png").string();
    std::ofstream(broken) << "no picture";
    Add(Picture("ancha.png", 1600, 900, Qt::blue)); // nothing selected: first
    Add(broken);
    Add(Picture("año.jpg", 800, 600, Qt::red));
    EXPECT_EQ(Names(), "año.jpg roto.png ancha.png ");
    const auto& rows = page_->List()->Model().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "año.jpg\nDuración:\t5.00 segundos");
    ASSERT_TRUE(rows[0].picture && rows[1].picture);
    EXPECT_EQ(rows[0].picture->width, 64);
    EXPECT_EQ(rows[0].picture->height, 48);
    EXPECT_GT(rows[0].picture->bgra[2], 200); // red (BGRA)
    EXPECT_EQ(rows[1].picture->bgra[0] + rows[1].picture->bgra[1] + rows[1].picture->bgra[2], 0); // black
    page_->List()->SetSelectedRows({2}); // the third item selected: the new one is fourth
    Add(Picture("cuarta.png", 64, 64, Qt::green));
    EXPECT_EQ(Names(), "año.jpg roto.png ancha.png cuarta.png ");
    next_ = QString::fromStdString((dir_ / "música.mp3").string());
    page_->ChooseAudio();
    EXPECT_EQ(page_->AudioEdit()->text().toStdString(), (dir_ / "música.mp3").string());
}

TEST_F(SlideShowPage, PropertiesTakeWholeSeconds) {
    device_->InsertSlide(-1, {Picture("a.png", 40, 30, Qt::red), 2.5f});
    page_->RefreshSlides();
    const struct {
        const char* typed; // null: the shown text is kept
        bool ok;
        float seconds;
    } rows[] = {
        {nullptr, false, 2.5f}, {nullptr, true, 2.0f}, {"0", true, 1.0f},   {"abc", true, 1.0f},
        {"250", true, 250.0f},  {"-3", true, 1.0f},    {"7.9", true, 7.0f}, {"99999999999999999999", true, 3600.0f},
    };
    for (const auto& row : rows) {
        device_->GetSlides()[0].duration = 2.5f;
        page_->List()->SetSelectedRows({0});
        std::string shown;
        page_->runDialog = [&](CSlidePropertiesDlg& dlg) {
            shown = dlg.Edit()->text().toStdString();
            if (row.typed)
                dlg.Edit()->setText(row.typed);
            if (row.ok)
                dlg.accept();
            else
                dlg.reject();
            return dlg.result();
        };
        page_->ShowSlideProperties();
        EXPECT_EQ(shown, "2") << (row.typed ? row.typed : "-");
        EXPECT_FLOAT_EQ(device_->GetSlides()[0].duration, row.seconds) << (row.typed ? row.typed : "-");
    }
    EXPECT_EQ(page_->List()->Model().Rows()[0].caption, "a.png\nDuración:\t3600.00 segundos");
}

TEST_F(SlideShowPage, ArrowsStepWithinOneToAHundred) {
    CSlideInfo slide{"x.png", 99.0f};
    CSlidePropertiesDlg dlg(nullptr, &slide);
    dlg.Step(1);
    dlg.Step(1);
    EXPECT_EQ(dlg.Edit()->text().toStdString(), "100");
    dlg.Edit()->setText("1");
    dlg.Step(-1);
    EXPECT_EQ(dlg.Edit()->text().toStdString(), "1");
}

TEST_F(SlideShowPage, DeleteRemovesTheSelectedSlides) {
    for (const char* name : {"5", "4", "3", "2", "1"})
        device_->InsertSlide(-1, {name, 5.0f});
    page_->RefreshSlides();
    page_->List()->SetSelectedRows({1, 2}); // the second and third of five
    QTest::keyClick(page_->List(), Qt::Key_Delete);
    EXPECT_EQ(Names(), "1 4 5 ");
    EXPECT_EQ(page_->List()->Model().Rows().size(), 3u);
    device_->GetSlides().clear();
}

// The errors shown, kept for the test to read.
class RecordingUserInterface : public CConsoleUserInterface {
public:
    RecordingUserInterface() : CConsoleUserInterface(stdout) {}
    void ShowError(const std::string& text, bool modal) override {
        errors.push_back(text);
        CConsoleUserInterface::ShowError(text, modal);
    }
    std::vector<std::string> errors;
};

class SlideShowPreview : public SlideShowPage {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? std::optional<std::string>(driver) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound device needed: played at the same pace
        RegisterTransferComponents();
        SlideShowPage::SetUp();
        ui_ = std::make_shared<RecordingUserInterface>();
        SetUserInterface(ui_);
    }
    void TearDown() override {
        SlideShowPage::TearDown();
        SetUserInterface(nullptr);
        if (savedDriver_)
            ::setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    // Waits (the event loop running) until the shown picture satisfies `test`.
    static bool WaitForFrame(CSlideShowDlg& dlg, const std::function<bool(const QImage&)>& test) {
        for (int i = 0; i < 500; ++i) {
            const QImage frame = dlg.VideoArea()->LastFrame();
            if (!frame.isNull() && test(frame))
                return true;
            QTest::qWait(20);
        }
        return false;
    }
    // The colour at (x, y) of the 720 x 576 show in a frame of any size.
    static QColor At(const QImage& f, int x, int y) {
        return f.pixelColor(x * f.width() / 720, y * f.height() / 576);
    }
    static bool Near(const QColor& c, int r, int g, int b) {
        return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
    }
    std::optional<std::string> savedDriver_;
    std::shared_ptr<RecordingUserInterface> ui_;
};

TEST_F(SlideShowPreview, PlaysTheShowInOrderUntilStopped) {
    // A 4:3 picture for 2 s, then a portrait one for 1.5 s, with a sound shorter than the show.
    const std::string sound = (dir_ / "tono.wav").string();
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=1 -ac 2 -ar 48000 '" + sound + "'").c_str()), 0);
    device_->InsertSlide(-1, {Picture("alto.png", 300, 400, Qt::blue), 1.5f});
    device_->InsertSlide(-1, {Picture("ancho.png", 640, 480, Qt::red), 2.0f});
    device_->SetAudioPath(sound);
    int runs = 0;
    bool red = false, blue = false, playing = false, paintedRed = false;
    long framesAtStop = 0;
    ComPtr<IGraphBuilder> graph;
    page_->runPreview = [&](CSlideShowDlg& dlg) {
        ++runs;
        graph = dlg.Graph();
        dlg.show();
        playing = dlg.IsPlaying();
        // The show is 720 x 576: the 4:3 picture fills it, the portrait one (432 wide) has black
        // bands left and right.
        // The renderer may hand the area the picture already scaled to its size, so the places are
        // taken as fractions of the 720 x 576 show.
        red = WaitForFrame(dlg, [](const QImage& f) {
            return f.width() * 576 == f.height() * 720 && Near(At(f, 360, 288), 255, 0, 0) &&
                   Near(At(f, 10, 288), 255, 0, 0);
        });
        // The area paints the picture it was given, scaled into its 360 x 288.
        const QImage painted = dlg.VideoArea()->grab().toImage();
        paintedRed = painted.width() == 360 && Near(painted.pixelColor(180, 144), 255, 0, 0);
        blue = WaitForFrame(dlg, [](const QImage& f) {
            return Near(At(f, 360, 288), 0, 0, 255) && Near(At(f, 10, 288), 0, 0, 0) &&
                   Near(At(f, 710, 288), 0, 0, 0) && Near(At(f, 360, 5), 0, 0, 255);
        });
        QTest::mouseClick(dlg.StopButton(), Qt::LeftButton);
        framesAtStop = dlg.VideoArea()->FrameCount();
        return dlg.result();
    };
    page_->ShowPreview();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(red);
    EXPECT_TRUE(paintedRed);
    EXPECT_TRUE(blue);
    EXPECT_TRUE(ui_->errors.empty()) << ui_->errors.front();
    // Closing stopped the graph.
    ASSERT_TRUE(graph);
    OAFilterState state = -1;
    ComPtr<IUnknown>(graph).As<IMediaControl>()->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped);
    EXPECT_GT(framesAtStop, 0);
}

TEST_F(SlideShowPreview, AShowThatCannotBeBuiltShowsNothingAndNamesThePicture) {
    const std::string broken = (dir_ / "rota.png").string();
    std::ofstream(broken) << "no picture";
    device_->InsertSlide(-1, {broken, 1.0f});
    int runs = 0;
    page_->runPreview = [&](CSlideShowDlg& dlg) {
        ++runs;
        return dlg.result();
    };
    page_->ShowPreview();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(ui_->errors.size(), 1u);
    EXPECT_NE(ui_->errors[0].find(broken), std::string::npos) << ui_->errors[0];
}

// A transfer queued before a preview keeps the graph it was given: the preview's own build does
// not take its place.
TEST_F(SlideShowPreview, AQueuedShowKeepsItsGraphThroughAPreview) {
    device_->InsertSlide(-1, {Picture("a.png", 64, 48, Qt::green), 1.0f});
    TaskList tasks;
    ASSERT_TRUE(device_->CreateTasks(tasks, nullptr, nullptr));
    ASSERT_EQ(tasks.size(), 1u);
    page_->runPreview = [](CSlideShowDlg& dlg) { return dlg.result(); };
    EXPECT_TRUE(device_->ShowPreview());
    auto* task = dynamic_cast<CTranscodeTask*>(tasks.front().get());
    ASSERT_TRUE(task && task->GetGraph());
    // The target's side: a renderer for each group.
    ComPtr<IPin> inputs[2];
    for (auto& in : inputs) {
        ComPtr<IBaseFilter> sink;
        ASSERT_EQ(com::CreateInstance(CLSID_NullRenderer, sink), S_OK);
        ASSERT_EQ(task->GetGraph()->AddFilter(sink, nullptr), S_OK);
        ComPtr<IEnumPins> pins;
        ASSERT_EQ(sink->EnumPins(pins.GetAddressOf()), S_OK);
        ASSERT_EQ(pins->Next(1, in.GetAddressOf(), nullptr), S_OK);
    }
    task->SetTargetPins(inputs[0], inputs[1]);
    EXPECT_EQ(device_->BuildVideoGraph(nullptr, task), S_OK);
    for (auto& in : inputs) {
        ComPtr<IPin> from;
        EXPECT_EQ(in->ConnectedTo(from.GetAddressOf()), S_OK);
    }
}

} // namespace
