// Filters of the library in a real graph manager: the time grabber holds the time of the
// last sample that passed when the graph completes, and a writer's failure
// reaches the application as EC_ERRORABORT.
#include "FilterHarness.h"
#include "TimeGrabber.h"
#include "WaveWriterFilter.h"

#include "core/ComObject.h"
#include "mediagraph/FilterGraph.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace wbtest;
using namespace wexbridge;

namespace {

struct Graph {
    ComPtr<IGraphBuilder> builder;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    ComPtr<CTimeGrabber> grabber = core::MakeCom<CTimeGrabber>();
    ComPtr<CWaveWriterFilter> wav = core::MakeCom<CWaveWriterFilter>();

    explicit Graph(std::vector<Chunk> chunks, const std::string& path) {
        mg::CreateFilterGraph(IID_IGraphBuilder, builder.GetVoidAddress());
        control = builder.As<IMediaControl>();
        events = builder.As<IMediaEvent>();
        auto src = core::MakeCom<CChunkSource>(PcmType(8000, 2, 16), std::move(chunks));
        std::u16string name(path.begin(), path.end());
        wav->SetFileName(name.c_str(), nullptr);
        builder->AddFilter(src.Get(), u"Source");
        builder->AddFilter(grabber.Get(), u"Time Grabber");
        builder->AddFilter(wav.Get(), u"Wave Writer");
        EXPECT_EQ(ConnectChain({src.Get(), grabber.Get(), wav.Get()}), S_OK);
    }
};

} // namespace

TEST(FilterGraph, TimeGrabberHoldsTheLastSampleTimeWhenTheGraphCompletes) {
    std::string dir = ScratchDir("graph");
    auto tone = ToneS16(8000, 8000 * 3, 0.5);
    Graph g(Chunks(tone, 3200, 8000, 4), dir + "/out.wav");
    ASSERT_TRUE(g.builder && g.control && g.events);
    ASSERT_TRUE(SUCCEEDED(g.control->Run()));
    long code = 0;
    ASSERT_EQ(g.events->WaitForCompletion(10000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    REFERENCE_TIME t = 0;
    g.grabber->GetTime(&t);
    EXPECT_EQ(t, 29 * UNITS / 10); // the last of thirty blocks of 0.1 s starts at 2.9 s
    g.control->Stop();
    EXPECT_EQ(ReadFile(dir + "/out.wav").size(), 44 + tone.size());
    std::filesystem::remove_all(dir);
}

TEST(FilterGraph, AWriteFailureEndsTheGraphWithErrorAbort) {
    std::string dir = ScratchDir("graphfull");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit{5000, saved.rlim_max}; // the soft limit only, so it can be raised again
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    struct Restore {
        rlimit r;
        ~Restore() { setrlimit(RLIMIT_FSIZE, &r); }
    } restore{saved}; // later cases and the tools they start write freely
    auto tone = ToneS16(8000, 8000, 0.5);
    Graph g(Chunks(tone, 3200, 8000, 4), dir + "/out.wav");
    ASSERT_TRUE(SUCCEEDED(g.control->Run()));
    long code = 0;
    ASSERT_EQ(g.events->WaitForCompletion(10000, &code), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
    g.control->Stop();
    std::filesystem::remove_all(dir);
}
