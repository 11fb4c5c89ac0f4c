// The online video page against the loopback server (online_server.py): the list filled in feed
// order with the served thumbnails or the generic picture, the status line, paging requests as
// the server receives them, and a failed search.
#include "MediaListCtrl.h"
#include "YouTubeSrcPage.h"

#include "OnlineServerFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "main_online_page_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Four entries: a served PNG thumbnail, a thumbnail that is no picture, none at all, and a
// picture too large to decode.
const char* const kFeed = R"(<feed><openSearch:totalResults>25</openSearch:totalResults>
 <entry><title>Uno</title><content>rojo</content><media:group><media:thumbnail url="@BASE@/thumb/1"/></media:group></entry>
 <entry><title>Dos</title><content>roto</content><media:group><media:thumbnail url="@BASE@/thumb/2"/></media:group></entry>
 <entry><title>Tres</title><content>sin miniatura</content></entry>
 <entry><title>Cuatro</title><content>enorme</content><media:group><media:thumbnail url="@BASE@/thumb/4"/></media:group></entry>
</feed>)";

class OnlinePage : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        dir_ = fs::temp_directory_path() / ("online-page-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "www");
        std::ofstream(dir_ / "www/feed.xml") << kFeed;
        QImage red(320, 240, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QString::fromStdString((dir_ / "www/thumb-1.png").string())));
        std::ofstream(dir_ / "www/thumb-2.jpg") << "no picture";
        QImage huge(5000, 4, QImage::Format_RGB32);
        huge.fill(Qt::red);
        ASSERT_TRUE(huge.save(QString::fromStdString((dir_ / "www/thumb-4.png").string())));
        base_ = onlinetest::StartOnlineServer(dir_);
        ASSERT_FALSE(base_.empty());
        device_ = std::make_unique<CYouTubeSrcDev>(nullptr);
        device_->SetEndpoints(base_, base_);
        page_ = std::make_unique<CYouTubeSrcPage>(nullptr, device_.get());
        page_->SearchBox()->setText("gatos & perros");
    }
    void TearDown() override {
        page_.reset();
        onlinetest::StopOnlineServer(dir_);
        fs::remove_all(dir_);
    }
    void Wait() {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (page_->Busy() && clock.elapsed() < 20000);
        ASSERT_FALSE(page_->Busy());
    }
    // The start-index of every feed request the server received, in order.
    std::vector<int> FeedStarts() {
        std::vector<int> starts;
        std::istringstream lines(onlinetest::ReadText(dir_ / "port.requests"));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("\"start-index\": [\"");
            if (line.find("/feeds/api/videos") != std::string::npos && at != std::string::npos)
                starts.push_back(std::atoi(line.c_str() + at + 17));
        }
        return starts;
    }

    fs::path dir_;
    std::string base_;
    std::unique_ptr<CYouTubeSrcDev> device_;
    std::unique_ptr<CYouTubeSrcPage> page_;
};

TEST_F(OnlinePage, ResultsInFeedOrderWithTheirThumbnails) {
    page_->Search();
    Wait();
    const auto& rows = page_->List()->Model().Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].caption, "Uno\nrojo");
    EXPECT_EQ(rows[2].caption, "Tres\nsin miniatura");
    ASSERT_TRUE(rows[0].picture);
    EXPECT_EQ(rows[0].picture->width, 64);
    EXPECT_EQ(rows[0].picture->height, 48);
    // BGRA: red.
    EXPECT_EQ(rows[0].picture->bgra[2], 255);
    EXPECT_EQ(rows[0].picture->bgra[0], 0);
    // Not a picture, and no address: the generic title picture.
    ASSERT_TRUE(rows[1].picture && rows[2].picture && rows[3].picture);
    EXPECT_EQ(rows[1].picture->bgra, rows[2].picture->bgra);
    EXPECT_EQ(rows[3].picture->bgra, rows[2].picture->bgra); // over 4,096 pixels wide: refused
    EXPECT_NE(rows[1].picture->width, 64);
    EXPECT_EQ(page_->Status()->text().toStdString(),
              "Mostrando los resultados números 1 a 10 de 25 resultados totales de la consulta");
}

TEST_F(OnlinePage, PagingAsTheServerSeesIt) {
    page_->PreviousPage(); // at 1: nothing
    page_->Search();
    Wait();
    for (int i = 0; i < 4; ++i) { // 11, 21, 25, then nothing at the total
        page_->NextPage();
        Wait();
    }
    EXPECT_EQ(page_->Status()->text().toStdString(),
              "Mostrando los resultados números 25 a 25 de 25 resultados totales de la consulta");
    QTest::keyClick(page_->SearchBox(), Qt::Key_Return); // Enter: from 1 again
    Wait();
    EXPECT_EQ(FeedStarts(), (std::vector<int>{1, 11, 21, 25, 1}));
}

TEST_F(OnlinePage, AFailedSearchShowsNoResults) {
    fs::remove(dir_ / "www/feed.xml"); // 404
    page_->Search();
    Wait();
    EXPECT_TRUE(page_->List()->Model().Rows().empty());
    EXPECT_EQ(page_->Status()->text().toStdString(), "Sin resultados");
    page_->NextPage();
    page_->PreviousPage();
    Wait();
    EXPECT_EQ(FeedStarts(), (std::vector<int>{1}));
}

} // namespace
