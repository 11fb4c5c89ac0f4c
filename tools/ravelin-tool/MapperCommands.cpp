// ravelin-tool formats | dump | export | play: BuildTimeline over a timeline script, then the
// listing of the editing-services timeline, the export polled every 100 ms, or the preview polled
// every 20 ms into a surface that counts the frames presented.
#include "MapperCommands.h"

#include "DecodedAudioClip.h"
#include "TimelineScript.h"
#include "ToolOutput.h"

#include "com/Com.h"
#include "core/Guid.h"
#include "editing/AMTimeline.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/VideoSurface.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace ravelin::tool {
namespace {

int UsageOf(const char* text) {
    std::fprintf(stderr, "uso: ravelin-tool %s\n", text);
    return 2;
}

struct BuildArgs {
    std::string script;
    short width = 320, height = 240, fps = 25;
    long rate = 44100;
};

bool ParseSize(const char* v, short* w, short* h) {
    int a = 0, b = 0;
    char tail = 0;
    if (!v || std::sscanf(v, "%dx%d%c", &a, &b, &tail) != 2 || a < 0 || b < 0 || a > 8192 || b > 8192)
        return false;
    *w = short(a);
    *h = short(b);
    return true;
}

bool ParseInt(const char* v, long lo, long hi, long* out) {
    long n = 0;
    char tail = 0;
    if (!v || std::sscanf(v, "%ld%c", &n, &tail) != 1 || n < lo || n > hi)
        return false;
    *out = n;
    return true;
}

// The script's timeline and a mapper that has built it.
struct Mapped {
    ComPtr<ITimeline> timeline;
    ComPtr<IDESMapper> mapper;
    ~Mapped() {
        if (mapper)
            mapper->Stop();
        mapper = nullptr;
        if (timeline)
            timeline->Clear();
    }
};

int BuildMapped(const BuildArgs& a, long rate, Mapped* m) {
    ravelin::script::ScriptError error;
    HRESULT hr = ravelin::script::BuildTimelineFromFile(a.script, CreateDecodedAudioClip,
                                                        m->timeline.GetAddressOf(), &error);
    if (FAILED(hr)) {
        std::string where = error.line > 0 ? a.script + ":" + std::to_string(error.line) : a.script;
        return Failed("script", hr, where + ": " + error.message);
    }
    if (FAILED(hr = com::CreateInstance(CLSID_DESMapper, m->mapper)))
        return Failed("CoCreateInstance(DESMapper)", hr);
    if (FAILED(
            hr = m->mapper->BuildTimeline(m->timeline, a.width, a.height, a.fps, rate, 2, 16, VARIANT_FALSE)))
        return Failed("IDESMapper::BuildTimeline", hr);
    return 0;
}

long long Ll(LONGLONG v) {
    return static_cast<long long>(v);
}

void DumpNode(IAMTimelineObj* node, int depth, long priority);

void DumpChildren(IAMTimelineObj* node, int depth) {
    if (auto effectable = ComPtr<IUnknown>(node).As<IAMTimelineEffectable>()) {
        long n = 0;
        effectable->EffectGetCount(&n);
        for (long i = 0; i < n; ++i) {
            ComPtr<IAMTimelineObj> child;
            if (SUCCEEDED(effectable->GetEffect(child.GetAddressOf(), i)))
                DumpNode(child, depth, i);
        }
    }
    if (auto comp = ComPtr<IUnknown>(node).As<IAMTimelineComp>()) {
        long n = 0;
        comp->VTrackGetCount(&n);
        for (long i = 0; i < n; ++i) {
            ComPtr<IAMTimelineObj> child;
            if (SUCCEEDED(comp->GetVTrack(i, child.GetAddressOf())))
                DumpNode(child, depth, i);
        }
    }
    if (auto track = ComPtr<IUnknown>(node).As<IAMTimelineTrack>()) {
        long n = 0;
        track->GetSourcesCount(&n);
        for (long i = 0; i < n; ++i) {
            ComPtr<IAMTimelineObj> child;
            if (SUCCEEDED(track->GetSource(i, child.GetAddressOf())))
                DumpNode(child, depth, i);
        }
    }
    if (auto transable = ComPtr<IUnknown>(node).As<IAMTimelineTransable>()) {
        long n = 0;
        transable->TransGetCount(&n);
        for (long i = 0; i < n; ++i) {
            ComPtr<IAMTimelineObj> child;
            if (SUCCEEDED(transable->GetTransition(i, child.GetAddressOf())))
                DumpNode(child, depth, i);
        }
    }
}

void DumpGroup(IAMTimelineObj* node, const std::string& pad) {
    auto group = ComPtr<IUnknown>(node).As<IAMTimelineGroup>();
    mg::CMediaType mt;
    if (!group || FAILED(group->GetMediaType(&mt))) {
        std::printf("%sgroup\n", pad.c_str());
        return;
    }
    if (mt.majortype == MEDIATYPE_Video) {
        double fps = 0;
        group->GetOutputFPS(&fps);
        auto vih = mt.ReadFormat<VIDEOINFOHEADER>();
        if (vih && mt.formattype == FORMAT_VideoInfo)
            std::printf("%sgroup video %dx%d fps=%g\n", pad.c_str(), int(vih->bmiHeader.biWidth),
                        int(vih->bmiHeader.biHeight), fps);
        else
            std::printf("%sgroup video\n", pad.c_str());
    } else if (auto wfx = mt.ReadFormat<WAVEFORMATEX>(); wfx && mt.majortype == MEDIATYPE_Audio) {
        std::printf("%sgroup audio %u %u %u\n", pad.c_str(), unsigned(wfx->nSamplesPerSec),
                    unsigned(wfx->nChannels), unsigned(wfx->wBitsPerSample));
    } else {
        std::printf("%sgroup\n", pad.c_str());
    }
}

void DumpNode(IAMTimelineObj* node, int depth, long priority) {
    const std::string pad(std::size_t(depth) * 2, ' ');
    TIMELINE_MAJOR_TYPE type{};
    node->GetTimelineType(&type);
    LONGLONG start = 0, stop = 0;
    node->GetStartStop(&start, &stop);
    GUID sub{};
    node->GetSubObjectGUID(&sub);
    switch (type) {
    case TIMELINE_MAJOR_TYPE_GROUP:
        DumpGroup(node, pad);
        break;
    case TIMELINE_MAJOR_TYPE_COMPOSITE:
        std::printf("%scomposite priority=%ld\n", pad.c_str(), priority);
        break;
    case TIMELINE_MAJOR_TYPE_TRACK:
        std::printf("%strack priority=%ld\n", pad.c_str(), priority);
        break;
    case TIMELINE_MAJOR_TYPE_SOURCE: {
        auto src = ComPtr<IUnknown>(node).As<IAMTimelineSrc>();
        LONGLONG ms = 0, me = 0;
        long stretch = 0;
        core::Bstr name;
        if (src) {
            src->GetMediaTimes(&ms, &me);
            src->GetStretchMode(&stretch);
            src->GetMediaName(&name);
        }
        std::printf("%ssource start=%lld stop=%lld mstart=%lld mstop=%lld stretch=%ld name=%s\n", pad.c_str(),
                    Ll(start), Ll(stop), Ll(ms), Ll(me), stretch, name.ToUtf8().c_str());
        break;
    }
    case TIMELINE_MAJOR_TYPE_EFFECT: {
        long id = 0;
        node->GetGenID(&id);
        std::printf("%seffect genid=%ld subobject=%s\n", pad.c_str(), id, core::GuidToString(sub).c_str());
        break;
    }
    case TIMELINE_MAJOR_TYPE_TRANSITION: {
        BOOL swap = FALSE;
        if (auto trans = ComPtr<IUnknown>(node).As<IAMTimelineTrans>())
            trans->GetSwapInputs(&swap);
        std::string extra;
        ComPtr<IPropertySetter> setter;
        if (node->GetPropertySetter(setter.GetAddressOf()) == S_OK && setter) {
            core::Variant v;
            core::Bstr key(u"MaskNum");
            if (setter->GetValue(key.Get(), &v) == S_OK && v.vt == VT_BSTR)
                extra = " MaskNum=" + core::BstrToUtf8(v.bstrVal);
        }
        std::printf("%stransition start=%lld stop=%lld subobject=%s swap=%d%s\n", pad.c_str(), Ll(start),
                    Ll(stop), core::GuidToString(sub).c_str(), swap ? 1 : 0, extra.c_str());
        break;
    }
    }
    DumpChildren(node, depth + 1);
}

// Options common to dump and export: --size, --fps, --rate (when allowed).
bool ParseBuildOption(int argc, char** argv, int& i, bool allowRate, BuildArgs* a) {
    const std::string opt = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    if (opt == "--size" && ParseSize(v, &a->width, &a->height)) {
    } else if (opt == "--fps" && ParseInt(v, 1, 1000, &n)) {
        a->fps = short(n);
    } else if (allowRate && opt == "--rate" && ParseInt(v, 1, 384000, &n)) {
        a->rate = n;
    } else {
        return false;
    }
    ++i;
    return true;
}

} // namespace

int Formats() {
    ComPtr<IDESMapper> mapper;
    HRESULT hr = com::CreateInstance(CLSID_DESMapper, mapper);
    if (FAILED(hr))
        return Failed("CoCreateInstance(DESMapper)", hr);
    long count = 0;
    if (FAILED(hr = mapper->GetFormatCount(&count)))
        return Failed("IDESMapper::GetFormatCount", hr);
    for (long f = 0; f < count; ++f) {
        core::Bstr description, extension;
        long profiles = 0;
        if (FAILED(hr = mapper->GetFormatInfo(f, &description, &extension, &profiles)))
            return Failed("IDESMapper::GetFormatInfo", hr);
        std::string ext = extension.ToUtf8();
        if (!ext.empty() && ext.front() != '.')
            ext.insert(ext.begin(), '.');
        std::printf("%ld %s %s\n", f, description.ToUtf8().c_str(), ext.c_str());
        for (long p = 0; p < profiles; ++p) {
            core::Bstr name;
            if (FAILED(hr = mapper->GetProfileName(f, p, &name)))
                return Failed("IDESMapper::GetProfileName", hr);
            std::printf("  %ld %s\n", p, name.ToUtf8().c_str());
        }
    }
    return 0;
}

int Dump(int argc, char** argv) {
    const char* usage = "dump GUION [--size AxH] [--fps N] [--rate HZ]";
    if (argc < 3)
        return UsageOf(usage);
    BuildArgs a;
    a.script = argv[2];
    for (int i = 3; i < argc; ++i)
        if (!ParseBuildOption(argc, argv, i, true, &a))
            return UsageOf(usage);
    Mapped m;
    if (int status = BuildMapped(a, a.rate, &m))
        return status;
    ComPtr<IUnknown> unknown;
    ComPtr<IDESMapperTimeline> inspect = ComPtr<IUnknown>(m.mapper).As<IDESMapperTimeline>();
    if (!inspect || inspect->GetEditingTimeline(unknown.GetAddressOf()) != S_OK)
        return Failed("IDESMapperTimeline::GetEditingTimeline", E_FAIL);
    auto timeline = ComPtr<IUnknown>(unknown).As<IAMTimeline>();
    if (!timeline)
        return Failed("QueryInterface(IAMTimeline)", E_NOINTERFACE);
    long groups = 0;
    timeline->GetGroupCount(&groups);
    for (long g = 0; g < groups; ++g) {
        ComPtr<IAMTimelineObj> group;
        if (SUCCEEDED(timeline->GetGroup(group.GetAddressOf(), g)))
            DumpNode(group, 0, g);
    }
    return 0;
}

int Export(int argc, char** argv, volatile std::sig_atomic_t* cancelled) {
    const char* usage = "export GUION SALIDA --format N --profile M [--size AxH] [--fps N]";
    if (argc < 4)
        return UsageOf(usage);
    BuildArgs a;
    a.script = argv[2];
    const std::string out = argv[3];
    long format = -1, profile = -1;
    for (int i = 4; i < argc; ++i) {
        const std::string opt = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if ((opt == "--format" && ParseInt(v, 0, 1000, &format)) ||
            (opt == "--profile" && ParseInt(v, 0, 1000, &profile)))
            ++i;
        else if (!ParseBuildOption(argc, argv, i, false, &a))
            return UsageOf(usage);
    }
    if (format < 0 || profile < 0)
        return UsageOf(usage);
    Mapped m;
    if (int status = BuildMapped(a, 44100, &m))
        return status;
    long count = 0;
    m.mapper->GetFormatCount(&count);
    core::Bstr name = core::Bstr::FromUtf8(out);
    HRESULT hr = m.mapper->StartExport(name, format, profile);
    if (FAILED(hr))
        return Failed("IDESMapper::StartExport", hr,
                      format >= count ? "formato " + std::to_string(format) + " inexistente"
                                      : out + ": no se puede exportar");
    for (;;) {
        if (*cancelled) {
            m.mapper->CancelExport();
            return Failed("exportación", E_ABORT, "cancelada por el usuario; " + out + " no se ha escrito");
        }
        float progress = 0;
        VARIANT_BOOL finished = VARIANT_FALSE;
        hr = m.mapper->GetExportProgress(&progress, &finished);
        if (FAILED(hr))
            return Failed("IDESMapper::GetExportProgress", hr, out + ": la exportación no ha terminado bien");
        std::printf("progress %.3f\n", double(progress));
        std::fflush(stdout);
        if (finished)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

namespace {

// Counts the frames a preview presents.
class CountingSurface final : public mg::VideoSurface {
public:
    void Present(const mg::VideoFrame&) override { frames.fetch_add(1); }
    std::atomic<long> frames{0};
};

struct GainChange {
    long track = 0;
    float gain = 1.0f;
    LONGLONG at = 0; // 100-ns units after Play
    bool done = false;
};

} // namespace

int Play(int argc, char** argv, volatile std::sig_atomic_t* cancelled) {
    const char* usage = "play GUION [--from S] [--to S] [--seconds S] [--gain PISTA=G@S]...";
    if (argc < 3)
        return UsageOf(usage);
    BuildArgs a;
    a.script = argv[2];
    LONGLONG from = 0, to = 0x7FFFFFFFFFFFFFFF, seconds = -1;
    std::vector<GainChange> gains;
    for (int i = 3; i < argc; ++i) {
        const std::string opt = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v)
            return UsageOf(usage);
        LONGLONG t = 0;
        if (opt == "--from" || opt == "--to" || opt == "--seconds") {
            if (!ravelin::script::ParseSeconds(v, &t))
                return UsageOf(usage);
            (opt == "--from" ? from : opt == "--to" ? to : seconds) = t;
        } else if (opt == "--gain") {
            GainChange g;
            const std::string text = v;
            const std::size_t eq = text.find('='), atSign = text.find('@');
            char* end = nullptr;
            if (eq == std::string::npos || atSign == std::string::npos || atSign < eq ||
                !ParseInt(text.substr(0, eq).c_str(), 0, 1000, &g.track) ||
                !ravelin::script::ParseSeconds(text.substr(atSign + 1), &g.at))
                return UsageOf(usage);
            const std::string gainText = text.substr(eq + 1, atSign - eq - 1);
            g.gain = std::strtof(gainText.c_str(), &end);
            if (gainText.empty() || *end != 0 || !(g.gain >= 0))
                return UsageOf(usage);
            gains.push_back(g);
        } else {
            return UsageOf(usage);
        }
        ++i;
    }
    Mapped m;
    if (int status = BuildMapped(a, 32000, &m))
        return status;
    CountingSurface surface;
    // Any number unique in this process names the surface.
    const OAHWND owner = OAHWND(reinterpret_cast<std::uintptr_t>(&surface));
    mg::RegisterVideoSurface(owner, &surface);
    struct Unregister {
        OAHWND owner;
        ~Unregister() { mg::UnregisterVideoSurface(owner); }
    } unregister{owner};
    RECT window{0, 0, a.width, a.height};
    HRESULT hr = m.mapper->Play(LONG_PTR(owner), from, to, window);
    if (FAILED(hr))
        return Failed("IDESMapper::Play", hr, a.script + ": no se puede reproducir");
    const auto started = std::chrono::steady_clock::now();
    long tracks = 0;
    m.timeline->GetTrackCount(&tracks);
    for (;;) {
        const LONGLONG elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                .count() *
            10;
        for (GainChange& g : gains)
            if (!g.done && elapsed >= g.at) {
                g.done = true;
                ComPtr<ITimelineTrack> track;
                if (SUCCEEDED(m.timeline->GetTrack(g.track, track.GetAddressOf())) && track) {
                    track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&g.gain), 4);
                    m.timeline->SendCoreNotification(CORENOTIFY_GAIN_CHANGED, track);
                }
            }
        LONGLONG fromZero = 0, onTimeline = 0;
        m.mapper->GetPlayPosition(VARIANT_TRUE, &fromZero);
        m.mapper->GetPlayPosition(VARIANT_FALSE, &onTimeline);
        std::printf("position %.3f %.3f\n", double(fromZero) / 1e7, double(onTimeline) / 1e7);
        VARIANT_BOOL playing = VARIANT_FALSE;
        m.mapper->IsPlaying(&playing);
        for (long i = 0; i < tracks && playing; ++i) {
            ComPtr<ITimelineTrack> track;
            std::uintptr_t level = 0;
            if (FAILED(m.timeline->GetTrack(i, track.GetAddressOf())) || !track ||
                FAILED(track->GetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&level),
                                      sizeof level)) ||
                level == 0)
                continue;
            float value = 0;
            reinterpret_cast<ITrackFilter*>(level)->GetLevel(fromZero, &value);
            std::printf("level %ld %.4f\n", i, double(value));
        }
        std::fflush(stdout);
        const bool atEnd = to != 0x7FFFFFFFFFFFFFFF && from + fromZero >= to;
        if (*cancelled || (seconds >= 0 && elapsed >= seconds) || (seconds < 0 && atEnd))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m.mapper->Stop();
    std::printf("frames %ld\n", surface.frames.load());
    return 0;
}

} // namespace ravelin::tool
