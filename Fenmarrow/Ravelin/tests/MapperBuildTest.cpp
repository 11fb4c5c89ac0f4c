// The mapper's editing-services timeline: groups and their formats, the base source, video clips
// on tracks of their own with their transitions, the A/B audio tracks, the effect chain (and the
// bad entries that end it), the calls that need no graph, and the preview over the stock
// renderers (no sound device: SDL's dummy output; the pictures go to a counting surface).
#include "TestServers.h"
#include "FixtureFiles.h"
#include "RavelinTestSupport.h"

#include "editing/AMTimeline.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/VideoSurface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

namespace {

using namespace ravelin::test;

constexpr LONGLONG kSecond = 10'000'000;
const CLSID kGainEffect = MakeGuid("5E1A7C3B-8D24-4F6A-9B0E-2C7D41F8A935");

// A video clip source of a chosen length, stream types and keyed data.
class FakeVideo : public TestObject<ITimelineSource, IDESVideoSource> {
public:
    LONGLONG duration = 4 * kSecond;
    ULONG streams = RAVELIN_STREAM_VIDEO | RAVELIN_STREAM_AUDIO;
    std::string name = "/clips/a.mp4";
    std::map<std::string, std::vector<BYTE>> data;

    STDMETHODIMP SetData(GUID key, BYTE* p, long n) override {
        data[core::GuidToString(key)].assign(p, p + n);
        return S_OK;
    }
    STDMETHODIMP GetData(GUID key, BYTE* p, long n) override {
        auto it = data.find(core::GuidToString(key));
        if (it == data.end())
            return E_INVALIDARG;
        if (long(it->second.size()) < n)
            return E_FAIL;
        std::memcpy(p, it->second.data(), std::size_t(n));
        return S_OK;
    }
    STDMETHODIMP GetBitmap(LONGLONG, LONGLONG, long, long, VARIANT_BOOL, long, IPicture**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDuration(LONGLONG* d) override {
        *d = duration;
        return S_OK;
    }
    STDMETHODIMP GetSourceFilename(BSTR* out) override {
        *out = core::AllocBstrUtf8(name);
        return S_OK;
    }
    STDMETHODIMP Duplicate(ITimelineSource**) override { return E_NOTIMPL; }
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* s) override {
        *s = VARIANT_TRUE;
        return S_OK;
    }
    STDMETHODIMP OpenFile(BSTR) override { return S_OK; }
    STDMETHODIMP GetStreamTypes(ULONG* t) override {
        *t = streams;
        return S_OK;
    }
    STDMETHODIMP SetStreamLength(double) override { return S_OK; }
};

ComPtr<FakeVideo> Video(LONGLONG seconds, ULONG streams = RAVELIN_STREAM_VIDEO | RAVELIN_STREAM_AUDIO,
                        std::string name = "/clips/a.mp4") {
    auto v = core::MakeCom<FakeVideo>();
    v->duration = seconds * kSecond;
    v->streams = streams;
    v->name = std::move(name);
    return v;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* f = ::popen(command.c_str(), "r");
    if (!f)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    ::pclose(f);
    return out;
}

// The node at a path of priorities below a group.
ComPtr<IAMTimelineObj> Layer(IAMTimelineObj* parent, long priority) {
    ComPtr<IAMTimelineObj> child;
    auto comp = ComPtr<IUnknown>(parent).As<IAMTimelineComp>();
    if (comp)
        comp->GetVTrack(priority, child.GetAddressOf());
    return child;
}

long Count(IAMTimelineObj* node, const char* what) {
    long n = -1;
    if (std::string(what) == "layers") {
        if (auto c = ComPtr<IUnknown>(node).As<IAMTimelineComp>())
            c->VTrackGetCount(&n);
    } else if (std::string(what) == "sources") {
        if (auto t = ComPtr<IUnknown>(node).As<IAMTimelineTrack>())
            t->GetSourcesCount(&n);
    } else if (std::string(what) == "transitions") {
        if (auto t = ComPtr<IUnknown>(node).As<IAMTimelineTransable>())
            t->TransGetCount(&n);
    } else if (std::string(what) == "effects") {
        if (auto e = ComPtr<IUnknown>(node).As<IAMTimelineEffectable>())
            e->EffectGetCount(&n);
    }
    return n;
}

struct SourceInfo {
    LONGLONG start = 0, stop = 0, mstart = 0, mstop = 0;
    long stretch = -1;
    std::string name;
};

SourceInfo Source(IAMTimelineObj* track, long index) {
    SourceInfo info;
    ComPtr<IAMTimelineObj> node;
    ComPtr<IUnknown>(track).As<IAMTimelineTrack>()->GetSource(index, node.GetAddressOf());
    node->GetStartStop(&info.start, &info.stop);
    auto src = ComPtr<IUnknown>(node).As<IAMTimelineSrc>();
    src->GetMediaTimes(&info.mstart, &info.mstop);
    src->GetStretchMode(&info.stretch);
    core::Bstr name;
    src->GetMediaName(&name);
    info.name = name.ToUtf8();
    return info;
}

class MapperBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Wexbridge: the track filters and effect wrappers of the preview graphs.
        ASSERT_TRUE(suitetest::RegisterServers({"libSuiteEffects.so", "libWexbridge.so"}));
    }
    void SetUp() override {
        RegisterServer();
        timeline = Make<ITimeline>(CLSID_Timeline);
        mapper = Make<IDESMapper>(CLSID_DESMapper);
    }
    void TearDown() override {
        mapper = nullptr;
        if (timeline)
            timeline->Clear();
    }

    ComPtr<ITimelineTrack> AddTrack(const GUID& type) {
        auto t = MakeTrack(type);
        timeline->AddTrack(-1, t.Get());
        return t;
    }
    static ULONGLONG AddClip(ITimelineTrack* track, LONGLONG startSeconds, ITimelineSource* source) {
        ULONGLONG h = 0;
        EXPECT_EQ(track->AddClip(startSeconds * kSecond, source, &h), S_OK);
        return h;
    }
    ComPtr<IAMTimeline> Build(short width = 320, short height = 240) {
        EXPECT_EQ(mapper->BuildTimeline(timeline.Get(), width, height, 25, 44100, 2, 16, VARIANT_FALSE),
                  S_OK);
        ComPtr<IUnknown> unknown;
        EXPECT_EQ(
            ComPtr<IUnknown>(mapper).As<IDESMapperTimeline>()->GetEditingTimeline(unknown.GetAddressOf()),
            S_OK);
        return ComPtr<IUnknown>(unknown).As<IAMTimeline>();
    }
    static ComPtr<IAMTimelineObj> Group(IAMTimeline* t, long i) {
        ComPtr<IAMTimelineObj> g;
        t->GetGroup(g.GetAddressOf(), i);
        return g;
    }

    ComPtr<ITimeline> timeline;
    ComPtr<IDESMapper> mapper;
};

TEST_F(MapperBuildTest, GroupFormatsAndTheBaseSource) {
    auto des = Build(320, 240);
    long groups = 0;
    des->GetGroupCount(&groups);
    ASSERT_EQ(groups, 2);
    auto video = ComPtr<IUnknown>(Group(des, 0)).As<IAMTimelineGroup>();
    mg::CMediaType vt;
    ASSERT_EQ(video->GetMediaType(&vt), S_OK);
    EXPECT_EQ(vt.majortype, MEDIATYPE_Video);
    EXPECT_EQ(vt.subtype, MEDIASUBTYPE_RGB32);
    EXPECT_EQ(vt.formattype, FORMAT_VideoInfo);
    ASSERT_EQ(vt.cbFormat, 88u);
    auto vih = vt.ReadFormat<VIDEOINFOHEADER>();
    EXPECT_EQ(vih->bmiHeader.biWidth, 320);
    EXPECT_EQ(vih->bmiHeader.biHeight, 240);
    EXPECT_EQ(vih->bmiHeader.biBitCount, 32);
    EXPECT_EQ(vih->bmiHeader.biSizeImage, 320u * 4u * 240u);
    EXPECT_EQ(vt.lSampleSize, 320u * 4u * 240u);
    double fps = 0;
    video->GetOutputFPS(&fps);
    EXPECT_EQ(fps, 25.0);

    mg::CMediaType at;
    ASSERT_EQ(ComPtr<IUnknown>(Group(des, 1)).As<IAMTimelineGroup>()->GetMediaType(&at), S_OK);
    EXPECT_EQ(at.subtype, MEDIASUBTYPE_PCM);
    ASSERT_EQ(at.cbFormat, 18u);
    auto wfx = at.ReadFormat<WAVEFORMATEX>();
    EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
    EXPECT_EQ(wfx->nChannels, 2);
    EXPECT_EQ(wfx->nBlockAlign, 4);
    EXPECT_EQ(wfx->nAvgBytesPerSec, 176400u);

    auto baseTrack = Layer(Layer(Group(des, 0), 0), 0);
    ASSERT_TRUE(baseTrack);
    SourceInfo base = Source(baseTrack, 0);
    EXPECT_EQ(base.stop, 0x7FFFFFFFFFFFFFFE);
    EXPECT_EQ(base.mstop, 0x7FFFFFFFFFFFFFFE);
    EXPECT_EQ(std::filesystem::path(base.name).filename(), "init.wmv");
    EXPECT_EQ(std::filesystem::path(base.name).parent_path(),
              std::filesystem::path(std::getenv("SUITE_BIN_DIR")));
    // The base source itself: one second of 64x48 black, WMV2 in ASF.
    EXPECT_EQ(
        CommandOutput(
            "ffprobe -v error -count_frames -show_entries stream=codec_name,width,height,nb_read_frames:"
            "format=format_name -of compact=p=0:nk=1 '" +
            base.name + "'"),
        "wmv2|64|48|25\nasf\n");
    const std::string pixels = CommandOutput("ffmpeg -nostdin -v error -xerror -i '" + base.name +
                                             "' -frames:v 1 -f rawvideo -pix_fmt gray -");
    ASSERT_EQ(pixels.size(), 64u * 48u);
    EXPECT_EQ(pixels.find_first_not_of('\0'), std::string::npos);

    // Width 0: the major type alone, no rate.
    des = Build(0, 0);
    mg::CMediaType bare;
    ASSERT_EQ(ComPtr<IUnknown>(Group(des, 0)).As<IAMTimelineGroup>()->GetMediaType(&bare), S_OK);
    EXPECT_EQ(bare.majortype, MEDIATYPE_Video);
    EXPECT_EQ(bare.subtype, GUID_NULL);
    EXPECT_EQ(bare.cbFormat, 0u);
    ComPtr<IUnknown>(Group(des, 0)).As<IAMTimelineGroup>()->GetOutputFPS(&fps);
    EXPECT_EQ(fps, 0.0);
}

TEST_F(MapperBuildTest, VideoClipsTransitionsAndAudioAlternation) {
    struct Case {
        const char* what;
        LONGLONG secondStart; // the second clip's start (the first is 0..4 s)
        std::optional<std::int32_t> transition;
        long wantTransitions;
        CLSID wantSub;
        const char* wantMask;
    };
    const Case cases[] = {
        {"touching", 4, std::nullopt, 0, GUID_NULL, nullptr},
        {"overlap, no value", 2, std::nullopt, 1, CLSID_DxtCrossFade, nullptr},
        {"overlap, value 0", 2, 0, 1, CLSID_DxtCrossFade, nullptr},
        {"overlap, value 7", 2, 7, 1, CLSID_DxtJpeg, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline->Clear();
        auto track = AddTrack(TRACKTYPE_VIDEO);
        auto first = Video(4);
        if (c.transition) {
            std::int32_t v = *c.transition;
            first->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&v), 4);
        }
        AddClip(track, 0, first.Get());
        AddClip(track, c.secondStart, Video(4, RAVELIN_STREAM_VIDEO, "/clips/b.mp4").Get());
        AddClip(track, 10, Video(3, RAVELIN_STREAM_VIDEO | RAVELIN_STREAM_AUDIO, "/clips/c.mp4").Get());
        auto des = Build();
        auto video = Layer(Group(des, 0), 1);
        ASSERT_EQ(Count(video, "layers"), 3); // one track per clip, each new one below
        auto firstTrack = Layer(video, 2), secondTrack = Layer(video, 1), thirdTrack = Layer(video, 0);
        SourceInfo s1 = Source(firstTrack, 0), s2 = Source(secondTrack, 0), s3 = Source(thirdTrack, 0);
        EXPECT_EQ(s1.name, "/clips/a.mp4");
        EXPECT_EQ(s1.stretch, RESIZEF_PRESERVEASPECTRATIO);
        EXPECT_EQ(s1.stop, 4 * kSecond);
        EXPECT_EQ(s1.mstop, 4 * kSecond);
        EXPECT_EQ(s2.name, "/clips/b.mp4");
        EXPECT_EQ(s2.start, c.secondStart * kSecond);
        EXPECT_EQ(s3.name, "/clips/c.mp4");
        EXPECT_EQ(Count(secondTrack, "transitions"), 0);
        ASSERT_EQ(Count(firstTrack, "transitions"), c.wantTransitions);
        if (c.wantTransitions) {
            ComPtr<IAMTimelineObj> t;
            ComPtr<IUnknown>(firstTrack).As<IAMTimelineTransable>()->GetTransition(0, t.GetAddressOf());
            LONGLONG a = 0, b = 0;
            t->GetStartStop(&a, &b);
            EXPECT_EQ(a, 2 * kSecond);
            EXPECT_EQ(b, 4 * kSecond);
            GUID sub{};
            t->GetSubObjectGUID(&sub);
            EXPECT_EQ(sub, c.wantSub);
            BOOL swap = FALSE;
            ComPtr<IUnknown>(t).As<IAMTimelineTrans>()->GetSwapInputs(&swap);
            EXPECT_TRUE(swap);
            ComPtr<IPropertySetter> setter;
            HRESULT hr = t->GetPropertySetter(setter.GetAddressOf());
            if (c.wantMask) {
                ASSERT_EQ(hr, S_OK);
                DEXTER_PARAM param{};
                DEXTER_VALUE value{};
                ASSERT_EQ(setter->GetProp(0, &param, &value), S_OK);
                EXPECT_EQ(core::BstrToUtf8(param.Name), "MaskNum");
                EXPECT_EQ(param.dispID, 0);
                EXPECT_EQ(value.rt, 0);
                EXPECT_EQ(value.dwInterp, DEXTERF_JUMP);
                ASSERT_EQ(value.v.vt, VT_BSTR);
                EXPECT_EQ(core::BstrToUtf8(value.v.bstrVal), c.wantMask);
                SysFreeString(param.Name);
                VariantClear(&value.v);
            } else {
                EXPECT_EQ(hr, S_FALSE);
            }
        }
        // Audio: A1 (priority 1) gets the first and third clips, A2 none (the second has no audio).
        auto audio = Layer(Group(des, 1), 0);
        ASSERT_EQ(Count(audio, "layers"), 2);
        auto a1 = Layer(audio, 1), a2 = Layer(audio, 0);
        ASSERT_EQ(Count(a1, "sources"), 2);
        EXPECT_EQ(Count(a2, "sources"), 0);
        EXPECT_EQ(Source(a1, 0).name, "/clips/a.mp4");
        EXPECT_EQ(Source(a1, 1).name, "/clips/c.mp4");
        EXPECT_EQ(Source(a1, 1).stretch, RESIZEF_STRETCH);
    }
}

TEST_F(MapperBuildTest, AudioClipsAlternateBetweenTwoTracks) {
    auto track = AddTrack(TRACKTYPE_AUDIO);
    for (LONGLONG s : {0, 3, 6})
        AddClip(track, s, Video(4, RAVELIN_STREAM_AUDIO, "/clips/t" + std::to_string(s) + ".wav").Get());
    auto des = Build();
    auto audio = Layer(Group(des, 1), 0);
    ASSERT_EQ(Count(audio, "layers"), 2);
    auto a = Layer(audio, 0), b = Layer(audio, 1);
    ASSERT_EQ(Count(a, "sources"), 2);
    ASSERT_EQ(Count(b, "sources"), 1);
    EXPECT_EQ(Source(a, 0).name, "/clips/t0.wav");
    EXPECT_EQ(Source(b, 0).name, "/clips/t3.wav");
    EXPECT_EQ(Source(a, 1).name, "/clips/t6.wav");
    EXPECT_EQ(Source(b, 0).start, 3 * kSecond);
    // An audio track adds no video composite: the video group holds the base only.
    EXPECT_EQ(Count(Group(des, 0), "layers"), 1);
}

// Effect chain blocks: entries of CLSID, index and settings after the size field.
std::vector<BYTE> Entry(const CLSID& clsid, const std::vector<BYTE>& settings) {
    std::vector<BYTE> e(20);
    std::memcpy(e.data(), &clsid, 16);
    e.insert(e.end(), settings.begin(), settings.end());
    return e;
}
std::vector<BYTE> GainSettings(float g) {
    std::vector<BYTE> b(4);
    std::memcpy(b.data(), &g, 4);
    return b;
}
std::vector<BYTE> Block(const std::vector<std::vector<BYTE>>& entries, std::int64_t sizeDelta = 0) {
    std::vector<BYTE> block(4);
    for (const auto& e : entries)
        block.insert(block.end(), e.begin(), e.end());
    std::uint32_t size = std::uint32_t(std::int64_t(block.size()) + sizeDelta);
    std::memcpy(block.data(), &size, 4);
    return block;
}

TEST_F(MapperBuildTest, EffectChains) {
    const auto gain = Entry(kGainEffect, GainSettings(0.25f));
    auto shortGain = Entry(kGainEffect, {});
    struct Case {
        const char* what;
        std::optional<std::vector<BYTE>> block;
        long wantWrappers;
    };
    const Case cases[] = {
        {"no block", std::nullopt, 0},
        {"size 0", std::vector<BYTE>(4, 0), 0},
        {"two effects", Block({gain, gain}), 2},
        {"an entry shorter than a class and index", Block({gain, {1, 2, 3}}), 1},
        {"settings cut off by the size", Block({gain, gain}, -2), 1},
        {"load reads nothing", Block({shortGain}), 0},
        {"uncreatable class", Block({Entry(MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF"), {}), gain}), 0},
        {"a class without the effect interface", Block({Entry(CLSID_Timeline, {}), gain}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline->Clear();
        auto track = AddTrack(TRACKTYPE_AUDIO);
        if (c.block)
            track->SetData(DATAKEY_TRACK_EFFECTS, const_cast<BYTE*>(c.block->data()), long(c.block->size()));
        auto des = Build();
        auto composite = Layer(Group(des, 1), 0);
        ASSERT_EQ(Count(composite, "effects"), 1 + c.wantWrappers);
        auto effectable = ComPtr<IUnknown>(composite).As<IAMTimelineEffectable>();
        for (long i = 0; i <= c.wantWrappers; ++i) {
            ComPtr<IAMTimelineObj> e;
            effectable->GetEffect(e.GetAddressOf(), i);
            GUID sub{};
            e->GetSubObjectGUID(&sub);
            EXPECT_EQ(sub, i == 0 ? CLSID_TrackFilter : CLSID_TransformWrapper) << i;
            LONGLONG a = -1, b = -1;
            e->GetStartStop(&a, &b);
            EXPECT_EQ(a, 0);
            EXPECT_EQ(b, 0x7FFFFFFFFFFFFFFE);
            if (i == 0) {
                long genId = 0;
                std::int32_t stored = -1;
                e->GetGenID(&genId);
                ASSERT_EQ(track->GetData(DATAKEY_TRACK_FILTER_ID, reinterpret_cast<BYTE*>(&stored), 4), S_OK);
                EXPECT_EQ(stored, genId);
            }
        }
    }
}

TEST_F(MapperBuildTest, GenerationNumbersAreUnique) {
    auto v = AddTrack(TRACKTYPE_VIDEO);
    AddClip(v, 0, Video(4).Get());
    AddClip(v, 2, Video(4).Get());
    auto a = AddTrack(TRACKTYPE_AUDIO);
    auto des = Build();
    std::vector<long> ids;
    std::function<void(IAMTimelineObj*)> walk = [&](IAMTimelineObj* node) {
        long id = 0;
        node->GetGenID(&id);
        ids.push_back(id);
        for (const char* kind : {"layers", "sources", "transitions", "effects"}) {
            long n = Count(node, kind);
            for (long i = 0; i < n; ++i) {
                ComPtr<IAMTimelineObj> child;
                std::string k = kind;
                if (k == "layers")
                    ComPtr<IUnknown>(node).As<IAMTimelineComp>()->GetVTrack(i, child.GetAddressOf());
                else if (k == "sources")
                    ComPtr<IUnknown>(node).As<IAMTimelineTrack>()->GetSource(i, child.GetAddressOf());
                else if (k == "transitions")
                    ComPtr<IUnknown>(node).As<IAMTimelineTransable>()->GetTransition(i, child.GetAddressOf());
                else
                    ComPtr<IUnknown>(node).As<IAMTimelineEffectable>()->GetEffect(child.GetAddressOf(), i);
                walk(child);
            }
        }
    };
    walk(Group(des, 0));
    walk(Group(des, 1));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_GT(ids.size(), 12u);
}

TEST_F(MapperBuildTest, CallsWithoutAGraph) {
    long formats = 0;
    ASSERT_EQ(mapper->GetFormatCount(&formats), S_OK);
    EXPECT_EQ(formats, 9);
    const char* wantExtensions[] = {"mpeg", "mp4", "flv", "3gp", "mov", "avi", "wmv", "wav", "m4a"};
    for (long f = 0; f < formats; ++f) {
        core::Bstr d, e;
        long profiles = 0;
        ASSERT_EQ(mapper->GetFormatInfo(f, &d, &e, &profiles), S_OK);
        EXPECT_EQ(e.ToUtf8(), wantExtensions[f]);
        EXPECT_GT(profiles, 0);
        core::Bstr name;
        EXPECT_EQ(mapper->GetProfileName(f, profiles, &name), E_FAIL);
        EXPECT_EQ(mapper->GetProfileName(f, profiles - 1, &name), S_OK);
    }
    core::Bstr d, e, n;
    long p = 0;
    EXPECT_EQ(mapper->GetFormatInfo(9, &d, &e, &p), E_FAIL);
    EXPECT_EQ(mapper->GetFormatInfo(-1, &d, &e, &p), E_FAIL);
    EXPECT_EQ(mapper->GetProfileName(9, 0, &n), E_FAIL);

    auto track = AddTrack(TRACKTYPE_AUDIO);
    Build();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("mapper-export-" + std::to_string(::getpid()) + ".mp4");
    core::Bstr path = core::Bstr::FromUtf8(out.string());
    EXPECT_EQ(mapper->StartExport(path, 9, 0), E_FAIL);
    EXPECT_FALSE(std::filesystem::exists(out));

    VARIANT_BOOL playing = VARIANT_TRUE;
    EXPECT_EQ(mapper->IsPlaying(&playing), S_OK);
    EXPECT_EQ(playing, VARIANT_FALSE);
    LONGLONG position = 0;
    EXPECT_EQ(mapper->GetPlayPosition(VARIANT_TRUE, &position), E_FAIL);
    EXPECT_EQ(mapper->MoveVideoWindow(RECT{0, 0, 10, 10}), S_FALSE);
    EXPECT_EQ(mapper->CancelExport(), E_FAIL);
    EXPECT_EQ(mapper->Stop(), S_OK);
    float progress = 0;
    VARIANT_BOOL finished = VARIANT_FALSE;
    EXPECT_EQ(mapper->GetExportProgress(&progress, &finished), E_FAIL);

    // The mapper is a sink of the timeline it mapped; a gain change without a graph changes nothing.
    float gain = 0.5f;
    track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
    EXPECT_EQ(ComPtr<IUnknown>(mapper).As<ICoreNotifySink>()->FireCoreNotification(CORENOTIFY_GAIN_CHANGED,
                                                                                   track.Get()),
              S_OK);
    EXPECT_EQ(timeline->SendCoreNotification(CORENOTIFY_GAIN_CHANGED, track.Get()), S_OK);
    std::uintptr_t level = 1;
    EXPECT_NE(track->GetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&level), sizeof level),
              S_OK);
}

// ---- preview ---------------------------------------------------------------------------------

class CountingSurface final : public mg::VideoSurface {
public:
    void Present(const mg::VideoFrame&) override { frames.fetch_add(1); }
    std::atomic<long> frames{0};
};

// A 14 s picture with a 440 Hz tone, made once in the module's fixture folder and reused.
std::string PreviewClip() {
    static const std::string path = [] {
        const std::filesystem::path p = suitetest::FixtureFolder("ravelin") / "preview-14s.mkv";
        if (!std::filesystem::exists(p))
            suitetest::MakeFixture(p, "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=s=64x48:r=25:d=14 -f lavfi -i "
                                      "sine=frequency=440:sample_rate=32000:duration=14 -c:v mpeg4 -c:a pcm_s16le -f matroska");
        return p.string();
    }();
    return path;
}

class MapperPreviewTest : public MapperBuildTest {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        MapperBuildTest::SetUp();
        mg::RegisterVideoSurface(Owner(), &surface);
        track = AddTrack(TRACKTYPE_VIDEO);
        AddClip(track, 0, Video(14, RAVELIN_STREAM_VIDEO | RAVELIN_STREAM_AUDIO, PreviewClip()).Get());
        EXPECT_EQ(mapper->BuildTimeline(timeline.Get(), 64, 48, 25, 32000, 2, 16, VARIANT_TRUE), S_OK);
    }
    void TearDown() override {
        if (mapper)
            mapper->Stop();
        mg::UnregisterVideoSurface(Owner());
        MapperBuildTest::TearDown();
        if (savedDriver)
            ::setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    OAHWND Owner() { return OAHWND(reinterpret_cast<std::uintptr_t>(&surface)); }
    LONGLONG Position(bool fromZero) {
        LONGLONG p = -1;
        EXPECT_EQ(mapper->GetPlayPosition(fromZero ? VARIANT_TRUE : VARIANT_FALSE, &p), S_OK);
        return p;
    }
    ITrackFilter* LevelSource() {
        std::uintptr_t level = 0;
        track->GetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&level), sizeof level);
        return reinterpret_cast<ITrackFilter*>(level);
    }
    // The level of the track's filter at the playing position, as the strip page reads it.
    float Level() {
        float value = 0;
        if (ITrackFilter* f = LevelSource())
            f->GetLevel(Position(true), &value);
        return value;
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::optional<std::string> savedDriver;
    CountingSurface surface;
    ComPtr<ITimelineTrack> track;
};

TEST_F(MapperPreviewTest, PositionsFramesPauseAndResume) {
    ASSERT_EQ(mapper->Play(LONG_PTR(Owner()), 10 * kSecond, 14 * kSecond, RECT{0, 0, 64, 48}), S_OK);
    VARIANT_BOOL playing = VARIANT_FALSE;
    EXPECT_EQ(mapper->IsPlaying(&playing), S_OK);
    EXPECT_EQ(playing, VARIANT_TRUE);
    EXPECT_NE(LevelSource(), nullptr);
    // No export over a preview's graph.
    core::Bstr out = core::Bstr::FromUtf8((std::filesystem::temp_directory_path() / "never.mp4").string());
    EXPECT_EQ(mapper->StartExport(out, 1, 0), VFW_E_WRONG_STATE);
    Wait(2000);
    // Played 2 s from 10 s: 20,000,000 from the start, 120,000,000 on the timeline.
    EXPECT_NEAR(double(Position(true)), 2e7, 3e6);
    EXPECT_NEAR(double(Position(false)), 12e7, 3e6);
    EXPECT_NEAR(double(surface.frames.load()), 50, 10);
    // Play again only resumes: the position goes on.
    LONGLONG before = Position(true);
    EXPECT_EQ(mapper->Play(LONG_PTR(Owner()), 10 * kSecond, 14 * kSecond, RECT{0, 0, 64, 48}), S_OK);
    EXPECT_GE(Position(true), before);
    // Paused, the position holds; played again, it goes on from there.
    EXPECT_EQ(mapper->Pause(), S_OK);
    Wait(100);
    const LONGLONG paused = Position(true);
    Wait(400);
    EXPECT_NEAR(double(Position(true)), double(paused), 5e5);
    EXPECT_EQ(mapper->Play(LONG_PTR(Owner()), 10 * kSecond, 14 * kSecond, RECT{0, 0, 64, 48}), S_OK);
    Wait(500);
    EXPECT_NEAR(double(Position(true)), double(paused) + 5e6, 2.5e6);
    // Stop lets go of the graph and of the level source.
    EXPECT_EQ(mapper->Stop(), S_OK);
    EXPECT_EQ(mapper->IsPlaying(&playing), S_OK);
    EXPECT_EQ(playing, VARIANT_FALSE);
    EXPECT_EQ(LevelSource(), nullptr);
}

TEST_F(MapperPreviewTest, AGainChangeWhilePlayingIsHeardSoon) {
    ASSERT_EQ(mapper->Play(LONG_PTR(Owner()), 0, 14 * kSecond, RECT{0, 0, 64, 48}), S_OK);
    Wait(600);
    const float full = Level();
    ASSERT_GT(full, 0.01f);
    float quarter = 0.25f;
    track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&quarter), 4);
    EXPECT_EQ(ComPtr<IUnknown>(mapper).As<ICoreNotifySink>()->FireCoreNotification(CORENOTIFY_GAIN_CHANGED,
                                                                                   track.Get()),
              E_NOTIMPL);
    Wait(250);
    EXPECT_NEAR(Level(), full / 4, full / 20);
}

} // namespace
