// The export's checks and failure reports over a recording mapper.
#include "TestServers.h"
#include "MovieExport.h"
#include "StubMapper.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fenmarrow;

TEST(ExportValues, TypedValuesOutsideTheRangesAreRefused) {
    struct Case {
        const char* text;
        long lo, hi;
        bool even, ok;
        long value;
    };
    const Case cases[] = {
        {"720", 64, 2048, true, true, 720},   {"64", 64, 2048, true, true, 64},
        {"2048", 64, 2048, true, true, 2048}, {"5000", 64, 2048, true, false, 0},
        {"65536", 64, 2048, true, false, 0},  {"0", 64, 2048, true, false, 0},
        {"721", 64, 2048, true, false, 0},    {"abc", 64, 2048, true, false, 0},
        {"", 64, 2048, true, false, 0},       {"12x", 64, 2048, true, false, 0},
        {"-64", 64, 2048, true, false, 0},    {"25", 5, 30, false, true, 25},
        {"31", 5, 30, false, false, 0},       {"4", 5, 30, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        long v = 0;
        std::string message;
        EXPECT_EQ(ParseExportValue(c.text, c.lo, c.hi, c.even, &v, &message), c.ok);
        if (c.ok)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_NE(message.find(std::to_string(c.lo) + " y " + std::to_string(c.hi)), std::string::npos);
    }
}

class MovieExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    }
    void SetUp() override {
        ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
        mapper = core::MakeCom<StubMapper>();
        mapper->log = &log;
    }
    ComPtr<ITimeline> timeline;
    ComPtr<StubMapper> mapper;
    std::vector<std::string> log;
};

TEST_F(MovieExportTest, TheDialogsValuesReachTheMapper) {
    CMovieExport movie(mapper.Get(), timeline.Get());
    ExportRequest r{"/tmp/x/película.mp4", 640, 480, 30, 2, 1};
    ASSERT_TRUE(movie.Start(r));
    EXPECT_EQ(log, (std::vector<std::string>{"build 640x480@30 44100", "export /tmp/x/película.mp4 2 1"}));
    mapper->progressResults = {S_OK, S_OK};
    EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Running);
    EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Running);
    EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Finished);
}

TEST_F(MovieExportTest, FailuresAreReportedWithString173) {
    const std::string want =
        "Fenmarrow no puede guardar el archivo salida.avi. Compruebe que el archivo no esté abierto en otra aplicación.";
    {
        mapper->startResult = E_FAIL; // refused at the start: nothing is polled
        CMovieExport movie(mapper.Get(), timeline.Get());
        EXPECT_FALSE(movie.Start({"/d/salida.avi"}));
        EXPECT_EQ(movie.Message(), want);
    }
    {
        mapper->startResult = S_OK; // the graph stops with an error
        mapper->progressResults = {S_OK, E_FAIL};
        CMovieExport movie(mapper.Get(), timeline.Get());
        ASSERT_TRUE(movie.Start({"/d/salida.avi"}));
        EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Running);
        EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Failed);
        EXPECT_EQ(movie.Message(), want);
    }
    {
        mapper->progressResults = {S_OK};
        CMovieExport movie(mapper.Get(), timeline.Get());
        ASSERT_TRUE(movie.Start({"/d/salida.avi"}));
        movie.Cancel();
        EXPECT_EQ(movie.Poll(nullptr), CMovieExport::State::Cancelled);
        EXPECT_EQ(log.back(), "cancel");
    }
    {
        log.clear();
        CMovieExport movie(mapper.Get(), timeline.Get());
        ExportRequest tooWide{"/d/salida.avi", 5000, 576, 25};
        EXPECT_FALSE(movie.Start(tooWide));
        EXPECT_NE(movie.Message().find("entre 64 y 2048"), std::string::npos);
        EXPECT_TRUE(log.empty()); // the mapper is never asked
    }
}
