// AC-3 in an MPEG program stream (made by ffmpeg) through the stock File Source, the MPEG
// demultiplexer and the AC-3 decoder in the graph manager: the PCM matches ffmpeg's own decode.
#include "Ac3Decoder.h"
#include "FilterHarness.h"

#include "../../ac3/tests/Ac3Fixtures.h"

#include "DemultiplexerFilter.h"
#include "FileSource.h"
#include "core/ComObject.h"
#include "mediagraph/FilterGraph.h"

#include <gtest/gtest.h>

using namespace wbtest;
using namespace wexbridge;

namespace {

ComPtr<IPin> Pin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> p;
    f->FindPin(id, &p);
    return p;
}

} // namespace

class Ac3ThroughTheDemultiplexer : public ::testing::TestWithParam<ac3test::Ac3Fixture> {};

TEST_P(Ac3ThroughTheDemultiplexer, DecodesLikeFfmpeg) {
    const auto& f = GetParam();
    std::string ac3 = ac3test::Ac3File(f);
    std::string vob =
        ac3test::Fixture("tone_" + std::to_string(f.sampleRate) + "_" + std::to_string(f.channels) + ".vob",
                         "ffmpeg -nostdin -y -i '" + ac3 + "' -c:a copy -f vob \"$OUT\"");
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(mg::CreateFilterGraph(IID_IGraphBuilder, graph.GetVoidAddress()), S_OK);
    auto source = core::MakeCom<stock::CFileSource>();
    std::u16string name(vob.begin(), vob.end());
    ASSERT_EQ(source->Load(name.c_str(), nullptr), S_OK);
    auto demux = core::MakeCom<codecs::CDemultiplexerFilter>(codecs::DemuxFamily::ProgramStream);
    auto decoder = core::MakeCom<CAC3Decoder>();
    auto sink = core::MakeCom<CCaptureRenderer>();
    graph->AddFilter(source.Get(), u"File Source");
    graph->AddFilter(demux.Get(), u"MPEG Demultiplexer");
    graph->AddFilter(decoder.Get(), u"AC3 Decoder");
    graph->AddFilter(sink.Get(), u"Capture");
    ASSERT_EQ(graph->ConnectDirect(Pin(source.Get(), u"Output"), Pin(demux.Get(), u"Input"), nullptr), S_OK);
    ASSERT_EQ(graph->ConnectDirect(Pin(demux.Get(), u"Audio"), Pin(decoder.Get(), u"In"), nullptr), S_OK);
    ASSERT_EQ(graph->ConnectDirect(Pin(decoder.Get(), u"Out"), Pin(sink.Get(), u"In"), nullptr), S_OK);
    auto control = graph.As<IMediaControl>();
    auto events = graph.As<IMediaEvent>();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    for (int i = 0; i < 2000 && code != EC_COMPLETE && code != EC_ERRORABORT; ++i)
        events->GetEvent(&code, &p1, &p2, 10);
    EXPECT_EQ(code, EC_COMPLETE) << core::DescribeHResult(HRESULT(p1));
    control->Stop();
    auto bytes = sink->AllBytes();
    std::vector<short> ours(bytes.size() / 2);
    for (std::size_t i = 0; i < ours.size(); ++i)
        ours[i] = short(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    auto ref = ac3test::FfmpegStereoDecode(ac3);
    EXPECT_EQ(ours.size(), ref.size());
    EXPECT_GT(ac3test::SnrDb(ref, ours), 60.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, Ac3ThroughTheDemultiplexer,
                         ::testing::Values(ac3test::Ac3Fixture{48000, 2, 192},
                                           ac3test::Ac3Fixture{48000, 6, 448}),
                         [](const auto& info) { return std::to_string(info.param.channels) + "ch"; });
