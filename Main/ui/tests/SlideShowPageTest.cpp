// The slide show page and the slide properties dialog: thumbnails and captions, where an added
// picture goes, the properties dialog's whole seconds, and deleting selected slides with the
// Delete key.
#include "MediaListCtrl.h"
#include "SlidePropertiesDlg.h"
#include "SlideShowSrcPage.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/UserInterface.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

} // namespace
