// The graph manager with the test filters: membership and names, connection, running to
// completion without a clock, errors on streaming threads, stopping in mid-stream, seeking and
// intelligent connect through a registered converter.
#include "TestFilters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace mgtest;

namespace {

ComPtr<IGraphBuilder> NewGraph() {
    ComPtr<IGraphBuilder> g;
    EXPECT_EQ(mg::CreateFilterGraph(IID_IGraphBuilder, g.GetVoidAddress()), S_OK);
    return g;
}

// Runs the graph without a clock and returns the first completion event (EC_COMPLETE,
// EC_ERRORABORT, ...) within the timeout, 0 when none came; *param1 gets its first parameter.
long RunToEvent(IGraphBuilder* g, LONG_PTR* param1 = nullptr, long timeoutMs = 5000) {
    auto mf = ComPtr<IGraphBuilder>(g).As<IMediaFilter>();
    auto mc = ComPtr<IGraphBuilder>(g).As<IMediaControl>();
    auto me = ComPtr<IGraphBuilder>(g).As<IMediaEvent>();
    EXPECT_EQ(mf->SetSyncSource(nullptr), S_OK);
    EXPECT_EQ(mc->Run(), S_OK);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (me->GetEvent(&code, &p1, &p2, 50) != S_OK)
            continue;
        me->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT) {
            if (param1)
                *param1 = p1;
            return code;
        }
    }
    return 0;
}

std::vector<std::u16string> FilterNames(IGraphBuilder* g) {
    std::vector<std::u16string> names;
    ComPtr<IEnumFilters> e;
    g->EnumFilters(&e);
    ComPtr<IBaseFilter> f;
    while (e->Next(1, &f, nullptr) == S_OK) {
        FILTER_INFO info{};
        f->QueryFilterInfo(&info);
        names.emplace_back(info.achName);
        if (info.pGraph)
            info.pGraph->Release();
    }
    return names;
}

} // namespace

TEST(FilterGraph, NamesAreMadeUniqueAndEnumerationIsNewestFirst) {
    auto g = NewGraph();
    auto a = core::MakeCom<CTestRenderer>(), b = core::MakeCom<CTestRenderer>(), c = core::MakeCom<CTestRenderer>();
    EXPECT_EQ(g->AddFilter(a, u"Sink"), S_OK);
    EXPECT_EQ(g->AddFilter(b, u"Sink"), VFW_S_DUPLICATE_NAME);
    EXPECT_EQ(g->AddFilter(c, nullptr), S_OK);
    EXPECT_EQ(g->AddFilter(c, u"Again"), VFW_E_DUPLICATE_NAME);
    EXPECT_EQ(FilterNames(g), (std::vector<std::u16string>{u"Test Renderer", u"Sink 0001", u"Sink"}));
    ComPtr<IBaseFilter> found;
    ASSERT_EQ(g->FindFilterByName(u"Sink 0001", &found), S_OK);
    EXPECT_EQ(found.Get(), static_cast<IBaseFilter*>(b.Get()));
    EXPECT_EQ(g->FindFilterByName(u"Nope", &found), VFW_E_NOT_FOUND);
    EXPECT_EQ(g->RemoveFilter(b), S_OK);
    EXPECT_EQ(g->RemoveFilter(b), VFW_E_NOT_FOUND);
    EXPECT_EQ(FilterNames(g), (std::vector<std::u16string>{u"Test Renderer", u"Sink"}));
}

TEST(FilterGraph, ConnectDirectChecksMembershipDirectionAndState) {
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestVideoType(), 0);
    auto rend = core::MakeCom<CTestRenderer>();
    ComPtr<IPin> out = PinById(src, u"Video"), in = PinById(rend, u"In");
    g->AddFilter(src, u"Source");
    EXPECT_EQ(g->ConnectDirect(out, in, nullptr), VFW_E_NOT_IN_GRAPH);
    g->AddFilter(rend, u"Renderer");
    EXPECT_EQ(g->ConnectDirect(in, out, nullptr), VFW_E_INVALID_DIRECTION);
    ASSERT_EQ(g->ConnectDirect(out, in, nullptr), S_OK);
    auto mc = g.As<IMediaControl>();
    g.As<IMediaFilter>()->SetSyncSource(nullptr);
    ASSERT_EQ(mc->Pause(), S_OK);
    EXPECT_EQ(g->Disconnect(out), VFW_E_NOT_STOPPED);
    ASSERT_EQ(mc->Stop(), S_OK);
    EXPECT_EQ(g->Disconnect(out), S_OK);
    EXPECT_EQ(g->Disconnect(in), S_OK);
    // Removing a connected filter disconnects both sides.
    ASSERT_EQ(g->ConnectDirect(out, in, nullptr), S_OK);
    ASSERT_EQ(g->RemoveFilter(rend), S_OK);
    ComPtr<IPin> peer;
    EXPECT_EQ(out->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
}

struct RunCase {
    const char* name;
    bool transform;
    bool audioBranch; // an audio stream into a renderer that is never connected
    long frames;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FilterGraphRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(FilterGraphRun, CompletesWithoutAClock) {
    const RunCase& rc = GetParam();
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestVideoType(), rc.frames);
    if (rc.audioBranch)
        src->AddStream(TestAudioType(), rc.frames);
    auto rend = core::MakeCom<CTestRenderer>(MEDIATYPE_Video);
    auto idle = core::MakeCom<CTestRenderer>(MEDIATYPE_Audio); // unconnected: not waited for
    g->AddFilter(src, u"Source");
    g->AddFilter(rend, u"Video Renderer");
    g->AddFilter(idle, u"Audio Renderer");
    ComPtr<IPin> up = PinById(src, u"Video");
    if (rc.transform) {
        auto xf = core::MakeCom<CTestTransform>();
        g->AddFilter(xf, u"Transform");
        ASSERT_EQ(g->ConnectDirect(up, PinById(xf, u"In"), nullptr), S_OK);
        up = PinById(xf, u"Out");
    }
    ASSERT_EQ(g->ConnectDirect(up, PinById(rend, u"In"), nullptr), S_OK);
    EXPECT_EQ(RunToEvent(g), EC_COMPLETE);
    EXPECT_EQ(rend->samples.load(), rc.frames);
    EXPECT_EQ(idle->samples.load(), 0);
    LONGLONG pos = 0;
    EXPECT_EQ(g.As<IMediaSeeking>()->GetCurrentPosition(&pos), S_OK);
    EXPECT_EQ(pos, rc.frames * 400000);
    EXPECT_EQ(g.As<IMediaControl>()->Stop(), S_OK);
    // Exactly one EC_COMPLETE per run.
    long code = 0;
    LONG_PTR p1, p2;
    EXPECT_EQ(g.As<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0), E_ABORT);
}

INSTANTIATE_TEST_SUITE_P(Chains, FilterGraphRun,
                         ::testing::Values(RunCase{"Direct", false, false, 25}, RunCase{"ThroughTransform", true, false, 25},
                                           RunCase{"UnconnectedAudioPin", false, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterGraph, UnconnectedTransformInputDoesNotHoldUpCompletion) {
    // Video into one renderer; a transform with nothing upstream feeds a second renderer (as an
    // encoder whose input the video-only source left unconnected).
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestVideoType(), 5);
    auto rend = core::MakeCom<CTestRenderer>(), rend2 = core::MakeCom<CTestRenderer>();
    auto orphan = core::MakeCom<CTestTransform>();
    g->AddFilter(src, u"Source");
    g->AddFilter(rend, u"R1");
    g->AddFilter(orphan, u"Encoder");
    g->AddFilter(rend2, u"R2");
    ASSERT_EQ(g->ConnectDirect(PinById(src, u"Video"), PinById(rend, u"In"), nullptr), S_OK);
    // The orphan's output can only connect once its input is; connect, then cut the input.
    auto src2 = core::MakeCom<CTestSource>();
    src2->AddStream(TestAudioType(), 1);
    g->AddFilter(src2, u"Temp");
    ASSERT_EQ(g->ConnectDirect(PinById(src2, u"Audio"), PinById(orphan, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(PinById(orphan, u"Out"), PinById(rend2, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->RemoveFilter(src2), S_OK);
    EXPECT_EQ(RunToEvent(g), EC_COMPLETE);
    EXPECT_EQ(rend->samples.load(), 5);
    g.As<IMediaControl>()->Stop();
}

struct FailCase {
    const char* name;
    bool inSource; // fail in the source's FillBuffer, else in the renderer's DoRenderSample
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FilterGraphFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(FilterGraphFailure, StreamingFailureIsErrorAbortNotComplete) {
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestVideoType(), 20, GetParam().inSource ? 7 : -1);
    auto rend = core::MakeCom<CTestRenderer>();
    if (!GetParam().inSource)
        rend->failAt = 3;
    g->AddFilter(src, u"Source");
    g->AddFilter(rend, u"Renderer");
    ASSERT_EQ(g->ConnectDirect(PinById(src, u"Video"), PinById(rend, u"In"), nullptr), S_OK);
    LONG_PTR hr = 0;
    EXPECT_EQ(RunToEvent(g, &hr), EC_ERRORABORT);
    EXPECT_EQ(HRESULT(hr), GetParam().inSource ? E_FAIL : STG_E_MEDIUMFULL);
    // No EC_COMPLETE afterwards either.
    long code = 0;
    LONG_PTR p1, p2;
    EXPECT_EQ(g.As<IMediaEvent>()->GetEvent(&code, &p1, &p2, 100), E_ABORT);
    EXPECT_EQ(g.As<IMediaControl>()->Stop(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Where, FilterGraphFailure,
                         ::testing::Values(FailCase{"Source", true}, FailCase{"Renderer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterGraph, StopInMidStreamReturnsPromptlyOverManyCycles) {
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestVideoType(), 0); // endless
    src->AddStream(TestAudioType(), 0);
    auto xf = core::MakeCom<CTestTransform>();
    auto rv = core::MakeCom<CTestRenderer>(MEDIATYPE_Video), ra = core::MakeCom<CTestRenderer>(MEDIATYPE_Audio);
    g->AddFilter(src, u"Source");
    g->AddFilter(xf, u"Transform");
    g->AddFilter(rv, u"V");
    g->AddFilter(ra, u"A");
    ASSERT_EQ(g->ConnectDirect(PinById(src, u"Video"), PinById(xf, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(PinById(xf, u"Out"), PinById(rv, u"In"), nullptr), S_OK);
    ASSERT_EQ(g->ConnectDirect(PinById(src, u"Audio"), PinById(ra, u"In"), nullptr), S_OK);
    auto mc = g.As<IMediaControl>();
    for (int cycle = 0; cycle < 100; ++cycle) {
        // Alternate between free running and a real clock (renderers then wait for the time).
        g.As<IMediaFilter>()->SetSyncSource(cycle % 2 ? nullptr : mg::CSystemClock::Create().Get());
        ASSERT_EQ(cycle % 3 == 0 ? mc->Pause() : mc->Run(), S_OK);
        if (cycle % 5 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(mc->Stop(), S_OK);
        OAFilterState st = -1;
        ASSERT_EQ(mc->GetState(0, &st), S_OK);
        ASSERT_EQ(st, State_Stopped);
    }
    // After all those stops the graph still streams: one more free run until a picture arrives
    // (bounded; on a loaded machine the short cycles above may all end before one does).
    g.As<IMediaFilter>()->SetSyncSource(nullptr);
    ASSERT_EQ(mc->Run(), S_OK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rv->samples.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(mc->Stop(), S_OK);
    EXPECT_GT(rv->samples.load(), 0);
}

TEST(FilterGraph, IntelligentConnectInsertsARegisteredConverterWithoutCycles) {
    static const CLSID kConverter = MakeGuid("6F1D0010-0000-4000-8000-000000000010");
    // A converter taking audio and giving audio: it would chain into itself forever if cycles
    // were allowed; the renderer refuses the type offered directly (it wants video) so no chain
    // can succeed, and the attempt must end.
    mg::RegisteredFilter conv;
    conv.clsid = kConverter;
    conv.name = u"Test Converter";
    conv.merit = MERIT_NORMAL;
    conv.pins = {{u"In", false, false, {{MEDIATYPE_Audio, GUID_NULL}}}, {u"Out", true, false, {{MEDIATYPE_Audio, GUID_NULL}}}};
    mg::AddBuiltInFilter(conv);
    mg::RegisterFilterFactory(kConverter, [](IBaseFilter** f) {
        auto t = core::MakeCom<CTestTransform>();
        t->outSubtype = MEDIASUBTYPE_IEEE_FLOAT;
        *f = t.Detach();
        return S_OK;
    });
    auto g = NewGraph();
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestAudioType(), 3);
    auto video = core::MakeCom<CTestRenderer>(MEDIATYPE_Video);
    g->AddFilter(src, u"Source");
    g->AddFilter(video, u"Video");
    EXPECT_TRUE(FAILED(g->Connect(PinById(src, u"Audio"), PinById(video, u"In"))));
    EXPECT_EQ(FilterNames(g).size(), 2u); // the tried converters were removed again

    // A renderer that takes only float audio gets one converter inserted before it.
    auto any = core::MakeCom<CTestRenderer>(MEDIATYPE_Audio, MEDIASUBTYPE_IEEE_FLOAT);
    g->AddFilter(any, u"Audio");
    ASSERT_EQ(g->Connect(PinById(src, u"Audio"), PinById(any, u"In")), S_OK);
    EXPECT_EQ(FilterNames(g).size(), 4u);
    EXPECT_EQ(RunToEvent(g), EC_COMPLETE);
    EXPECT_EQ(any->samples.load(), 3);
    g.As<IMediaControl>()->Stop();
    mg::RemoveBuiltInFilter(kConverter);
    mg::UnregisterFilterFactory(kConverter);
}

namespace {

// A renderer that has not cued its data until told so (VFW_S_STATE_INTERMEDIATE while paused),
// and that records the order of the state changes it is asked for.
class CCueingRenderer : public CTestRenderer {
public:
    STDMETHODIMP GetState(DWORD ms, FILTER_STATE* state) override {
        lastTimeout = ms;
        HRESULT hr = CTestRenderer::GetState(ms, state);
        return SUCCEEDED(hr) && *state == State_Paused && !cued ? VFW_S_STATE_INTERMEDIATE : hr;
    }
    STDMETHODIMP Pause() override {
        changes += "P";
        return CTestRenderer::Pause();
    }
    STDMETHODIMP Stop() override {
        changes += "S";
        return CTestRenderer::Stop();
    }
    std::atomic<bool> cued{false};
    DWORD lastTimeout = 0;
    std::string changes;
};

} // namespace

TEST(FilterGraph, GetStateAsksTheFiltersWithTheTimeout) {
    auto g = NewGraph();
    auto r = core::MakeCom<CCueingRenderer>();
    ASSERT_EQ(g->AddFilter(r, u"Sink"), S_OK);
    auto mc = g.As<IMediaControl>();
    OAFilterState state = State_Running;
    EXPECT_EQ(mc->GetState(20, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
    ASSERT_EQ(mc->Pause(), S_OK);
    EXPECT_EQ(mc->GetState(20, &state), VFW_S_STATE_INTERMEDIATE);
    EXPECT_EQ(state, State_Paused);
    EXPECT_EQ(r->lastTimeout, 20u);
    r->cued = true;
    EXPECT_EQ(mc->GetState(20, &state), S_OK);
    EXPECT_EQ(mc->Stop(), S_OK);
}

TEST(FilterGraph, StopWhenReadyPausesBeforeStopping) {
    auto g = NewGraph();
    auto r = core::MakeCom<CCueingRenderer>();
    r->cued = true;
    ASSERT_EQ(g->AddFilter(r, u"Sink"), S_OK);
    auto mc = g.As<IMediaControl>();
    r->changes.clear();
    EXPECT_EQ(mc->StopWhenReady(), S_OK);
    EXPECT_EQ(r->changes, "PS");
    OAFilterState state = State_Running;
    EXPECT_EQ(mc->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}
