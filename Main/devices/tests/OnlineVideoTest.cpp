// The online video source: the feed, watch page and title rules as tables, the page's paging,
// and transfers by transfer-run against a loopback server (online_server.py) that serves a feed,
// watch pages and a clip with range requests, and breaks, changes or refuses the clip on demand.
// Outputs are checked with ffprobe; what the server received is read from its request log.
#include "devices/OnlineSearchPaging.h"
#include "devices/OnlineVideoFeed.h"
#include "devices/YouTubeSrcDev.h"

#include "OnlineServerFixture.h"
#include "TransferFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using transfer_test::Fixture;
using transfer_test::Quote;
using transfer_test::Run;

namespace {

using onlinetest::ReadText;

const char* const kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns="http://www.w3.org/2005/Atom" xmlns:openSearch="http://a9.com/-/spec/opensearchrss/1.0/"
      xmlns:media="http://search.yahoo.com/mrss/">
 <title>Resultados</title>
 <openSearch:totalResults>25</openSearch:totalResults>
 <entry><title>Gatos: uno</title><content>El primero</content>
  <media:group><media:thumbnail url="@BASE@/thumb/1"/><media:player url="@BASE@/watch/1"/></media:group></entry>
 <entry><title>Perros &amp; más</title><content>Con acentos: ñandú</content>
  <media:group><media:thumbnail url="@BASE@/thumb/2"/><media:player url="@BASE@/watch/2"/></media:group></entry>
 <entry><title>Sin grupo</title><content>nada</content></entry>
 <link rel="next" href="x"/>
</feed>
)";

// ---- the texts of the service ---------------------------------------------------------------

TEST(OnlineVideoTexts, TaskNamesFromTitles) {
    const struct {
        const char* title;
        const char* name;
    } rows[] = {
        {"Live: A/B?", "LiveX AXBX"},
        {"Best of 2010, part 1", "Best of 2010X part 1"},
        {"Tom & Jerry", "Tom & Jerry"},
        {"[a]=b+c<d>e;f\"g*h\\i", "XaXXbXcXdXeXfXgXhXi"},
        {"line\nbreak\ttab\x7f", "linebreaktab"},
        {"", "video"},
        {"\x01\x02", "video"},
        {"ñandú", "ñandú"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(onlinevideo::MakeTaskName(row.title), row.name) << row.title;
}

TEST(OnlineVideoTexts, SearchAddressCarriesTheTextAsOneValue) {
    EXPECT_EQ(onlinevideo::MakeFeedAddress("http://h", "gatos & perros", 11, 10),
              "http://h/feeds/api/videos?vq=gatos%20%26%20perros&start-index=11&max-results=10&format=5");
    EXPECT_EQ(onlinevideo::EncodeQueryValue("año=1+2#"), "a%C3%B1o%3D1%2B2%23");
}

TEST(OnlineVideoTexts, FeedEntriesAndTheElementAfterThem) {
    VideoResultList results;
    EXPECT_EQ(onlinevideo::ReadVideoFeed(kFeed, "http://v", results), 25);
    ASSERT_EQ(results.size(), 4u); // the three entries and the link after them
    EXPECT_EQ(results[1]->GetTitle(), "Perros & más");
    EXPECT_EQ(results[1]->GetDescription(), "Con acentos: ñandú");
    EXPECT_EQ(results[0]->GetThumbnailURL(), ""); // "@BASE@/..." is no http address
    EXPECT_EQ(results[2]->GetThumbnailURL(), "");
    EXPECT_EQ(results[2]->GetPageURL(), "");
    EXPECT_EQ(results[3]->GetTitle(), "");
}

TEST(OnlineVideoTexts, FeedEdges) {
    const struct {
        const char* name;
        const char* xml;
        int total;
        std::size_t entries;
        const char* page; // of the first entry
    } rows[] = {
        {"no total", "<feed><entry><title>a</title></entry><entry/></feed>", 2, 2, ""},
        {"total not a number", "<feed><openSearch:totalResults>x</openSearch:totalResults><entry/></feed>", 1, 1, ""},
        {"not xml", "<html><body>error", -1, 0, ""},
        {"empty", "", -1, 0, ""},
        {"no entries", "<feed><openSearch:totalResults>0</openSearch:totalResults></feed>", 0, 0, ""},
        {"https page", "<feed><entry><media:group><media:player url=\"https://w/1\"/></media:group></entry></feed>", 1,
         1, "https://w/1"},
        {"other scheme", "<feed><entry><media:group><media:player url=\"file:///etc/passwd\"/></media:group></entry></feed>",
         1, 1, ""},
    };
    for (const auto& row : rows) {
        VideoResultList results;
        EXPECT_EQ(onlinevideo::ReadVideoFeed(row.xml, "http://v", results), row.total) << row.name;
        ASSERT_EQ(results.size(), row.entries) << row.name;
        if (!results.empty()) {
            EXPECT_EQ(results[0]->GetPageURL(), row.page) << row.name;
        }
    }
}

TEST(OnlineVideoTexts, VideoAddressFromTheWatchPage) {
    const struct {
        const char* page;
        const char* address;
    } rows[] = {
        {R"(x "t":"bad" swfArgs = {"t":"TOK-1", "video_id": "abc_9"})",
         "http://v/get_video?video_id=abc_9&t=TOK-1&fmt=18&asv=3"},
        {R"({"video_id": "a b", "t":"x&y="})", "http://v/get_video?video_id=a%20b&t=x%26y%3D&fmt=18&asv=3"},
        {R"({"t":"TOK"})", ""},
        {R"({"video_id": "abc"})", ""},
        {R"({"t":"TOK, "video_id": "abc)", ""},
        {R"({"t":)", ""},
        {R"({"video_id": )", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(onlinevideo::MakeVideoAddress("http://v", row.page), row.address) << row.page;
}

// ---- the page's paging ----------------------------------------------------------------------

TEST(OnlineVideoPaging, TwentyFiveResultsTenAPage) {
    COnlineSearchPaging paging;
    EXPECT_FALSE(paging.Previous()); // at 1: no request
    EXPECT_TRUE(paging.Restart());
    paging.SetTotal(25);
    EXPECT_EQ(paging.StatusText(), "Mostrando los resultados números 1 a 10 de 25 resultados totales de la consulta");
    const int starts[] = {11, 21, 25};
    for (int start : starts) {
        EXPECT_TRUE(paging.Next());
        EXPECT_EQ(paging.StartIndex(), start);
        if (start == 21) {
            EXPECT_EQ(paging.StatusText(),
                      "Mostrando los resultados números 21 a 25 de 25 resultados totales de la consulta");
        }
    }
    EXPECT_FALSE(paging.Next()); // at the total
    EXPECT_TRUE(paging.Previous());
    EXPECT_EQ(paging.StartIndex(), 15);
    EXPECT_TRUE(paging.Restart()); // Enter on another page
    EXPECT_EQ(paging.StartIndex(), 1);
}

TEST(OnlineVideoPaging, AfterAFailedSearchTheButtonsDoNothing) {
    COnlineSearchPaging paging;
    paging.SetTotal(-1);
    EXPECT_FALSE(paging.Next());
    EXPECT_FALSE(paging.Previous());
    EXPECT_EQ(paging.StartIndex(), 1);
    EXPECT_EQ(paging.StatusText(), "Sin resultados");
    paging.SetTotal(0);
    EXPECT_FALSE(paging.Next());
}

// ---- against the loopback server ------------------------------------------------------------

std::string Bin(const char* name) {
    const char* dir = std::getenv("SUITE_BIN_DIR");
    const fs::path bin = dir && *dir ? fs::path(dir) : fs::read_symlink("/proc/self/exe").parent_path();
    return (bin / name).string();
}

void RegisterFilterLibrary() {
    static const int status = std::system((Quote(Bin("regsvr")) + " -s " + Quote(Bin("libWexbridge.so"))).c_str());
    ASSERT_EQ(status, 0);
}

// The served clip, made once per run.
std::string Clip() {
    return Fixture("online-clip.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                                      "sine=frequency=440:sample_rate=48000 -t 3 -c:v libx264 -pix_fmt yuv420p "
                                      "-c:a aac -ac 2 -movflags +faststart");
}

double Duration(const std::string& file) {
    const std::string out = Run("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + Quote(file));
    return out.empty() ? -1 : std::atof(out.c_str());
}

class OnlineServer : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("online-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "www");
        fs::create_directories(dir_ / "out");
        std::ofstream(dir_ / "www/feed.xml", std::ios::binary) << kFeed;
        std::ofstream(dir_ / "www/watch-1.html", std::ios::binary)
            << R"(<html><script>var swfArgs = {"t":"tok1", "video_id": "uno"};</script></html>)";
        std::ofstream(dir_ / "www/watch-2.html", std::ios::binary)
            << R"(<html><script>var swfArgs = {"t":"t&2=x", "video_id": "dos"};</script></html>)";
        fs::copy_file(Clip(), dir_ / "www/video.mp4");
        base_ = onlinetest::StartOnlineServer(dir_);
        ASSERT_FALSE(base_.empty());
    }
    void TearDown() override {
        onlinetest::StopOnlineServer(dir_);
        fs::remove_all(dir_);
    }
    void Fault(const std::string& text) { std::ofstream(dir_ / "www/fault") << text; }
    std::string Requests() { return ReadText(dir_ / "port.requests"); }
    int TransferRun(const std::string& results) {
        RegisterFilterLibrary();
        int status = std::system((Quote(Bin("transfer-run")) + " --source online --feed-base " + base_ +
                                  " --video-base " + base_ + " --search 'gatos & perros' --results " + results +
                                  " --target 'Mi PC' --format 1 --out " + Quote((dir_ / "out").string()) +
                                  " >/dev/null 2>&1")
                                     .c_str());
        return status;
    }
    std::vector<std::string> Outputs() { return transfer_test::SortedNames((dir_ / "out").string()); }

    fs::path dir_;
    std::string base_;
};

TEST_F(OnlineServer, SearchWatchPageAndVideoAsTheServerSeesThem) {
    ASSERT_EQ(TransferRun("2"), 0);
    const std::string log = Requests();
    EXPECT_NE(log.find(R"("path": "/feeds/api/videos", "query": {"vq": ["gatos & perros"], "start-index": ["1"], )"
                       R"("max-results": ["10"], "format": ["5"]})"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("path": "/watch/2")"), std::string::npos) << log;
    EXPECT_EQ(log.find(R"("path": "/watch/1")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("path": "/get_video", "query": {"video_id": ["dos"], "t": ["t&2=x"], "fmt": ["18"], )"
                       R"("asv": ["3"]})"),
              std::string::npos)
        << log;
    const auto outputs = Outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].find("Perros & más"), 0u) << outputs[0];
    EXPECT_NEAR(Duration((dir_ / "out" / outputs[0]).string()), Duration(Clip()), 0.15);
}

TEST_F(OnlineServer, ABrokenTransferGoesOnFromWhereItStopped) {
    Fault("break");
    ASSERT_EQ(TransferRun("1"), 0);
    const std::string log = Requests();
    const std::size_t middle = fs::file_size(dir_ / "www/video.mp4") / 2;
    EXPECT_NE(log.find("\"range\": \"bytes=" + std::to_string(middle) + "-"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("if-range": "\"v1\"")"), std::string::npos) << log;
    const auto outputs = Outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_NEAR(Duration((dir_ / "out" / outputs[0]).string()), Duration(Clip()), 0.15);
}

TEST_F(OnlineServer, AChangedOrMissingVideoFailsAndLeavesNoFile) {
    for (const char* fault : {"break etag", "404"}) {
        Fault(fault);
        EXPECT_NE(TransferRun("2"), 0) << fault;
        EXPECT_TRUE(Outputs().empty()) << fault;
    }
}

TEST_F(OnlineServer, NoRequestWhileAnEndpointIsEmpty) {
    CYouTubeSrcDev device(nullptr);
    for (const auto& [feed, video] : {std::pair<std::string, std::string>{"", base_}, {base_, ""}}) {
        device.SetEndpoints(feed, video);
        VideoResultList results;
        EXPECT_EQ(device.SearchVideoFeed(results, "gatos", 1, 10), -1);
        EXPECT_TRUE(results.empty());
    }
    EXPECT_EQ(Requests(), "");
    device.SetEndpoints(base_, base_);
    VideoResultList results;
    EXPECT_EQ(device.SearchVideoFeed(results, "gatos", 1, 10), 25);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0]->GetThumbnailURL(), base_ + "/thumb/1");
    EXPECT_EQ(results[2]->GetVideoURL(), ""); // no page
    EXPECT_EQ(results[0]->GetVideoURL(), base_ + "/get_video?video_id=uno&t=tok1&fmt=18&asv=3");
}

} // namespace
