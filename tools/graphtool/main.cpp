// graphtool: developer tool for the media graph.
//   graphtool filters      lists the filters known to this program and registered in the store,
//                          with merit, category and pins
//   graphtool render FILE  builds FILE's playback chain (registered demultiplexers and decoders,
//                          null renderers at the decoded ends), runs it without a clock to
//                          completion and prints the chain, the duration and the samples per stream
#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "NullRenderer.h"
#include "StockFilters.h"
#include "StockMedia.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/MediaGraph.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::string U8(std::u16string_view s) { return core::Utf16ToUtf8(s); }

std::string GuidName(const GUID& g) {
    static const std::map<GUID, const char*> kNames = {
        {GUID_NULL, "any"},
        {MEDIATYPE_Video, "Video"},
        {MEDIATYPE_Audio, "Audio"},
        {MEDIATYPE_Stream, "Stream"},
        {MEDIATYPE_Text, "Text"},
        {MEDIASUBTYPE_PCM, "PCM"},
        {MEDIASUBTYPE_MPEG2_PROGRAM, "MPEG2_PROGRAM"},
        {MEDIASUBTYPE_MPEG2_TRANSPORT, "MPEG2_TRANSPORT"},
        {MEDIASUBTYPE_MPEG2_VIDEO, "MPEG2_VIDEO"},
        {MEDIASUBTYPE_MP4, "MP4"},
        {MEDIASUBTYPE_Avi, "Avi"},
        {MEDIASUBTYPE_Asf, "Asf"},
        {MEDIASUBTYPE_WAVE, "WAVE"},
        {MEDIASUBTYPE_DOLBY_AC3, "DOLBY_AC3"},
        {MEDIASUBTYPE_H264, "H264"},
        {CLSID_LegacyAmFilterCategory, "filters"},
        {CLSID_VideoCompressorCategory, "video compressors"},
        {CLSID_AudioCompressorCategory, "audio compressors"},
        {CLSID_AudioRendererCategory, "audio renderers"},
    };
    auto it = kNames.find(g);
    return it != kNames.end() ? it->second : core::GuidToString(g);
}

int ListFilters() {
    std::vector<mg::RegisteredFilter> all = mg::FilterCatalog().Filters();
    for (const mg::RegisteredFilter& f : all) {
        std::printf("%s  %s\n  merit 0x%06X, category %s\n", core::GuidToString(f.clsid).c_str(), U8(f.name).c_str(),
                    unsigned(f.merit), GuidName(f.category).c_str());
        for (const mg::RegisteredPin& p : f.pins) {
            std::printf("  %s pin \"%s\"%s:", p.output ? "output" : "input", U8(p.name).c_str(), p.rendered ? " (rendered)" : "");
            if (p.types.empty())
                std::printf(" any");
            for (const mg::RegisteredPinType& t : p.types)
                std::printf(" %s/%s", GuidName(t.major).c_str(), GuidName(t.sub).c_str());
            std::printf("\n");
        }
    }
    std::printf("%zu filters\n", all.size());
    return 0;
}

std::vector<ComPtr<IPin>> Pins(IBaseFilter* f) {
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> e;
    if (FAILED(f->EnumPins(&e)))
        return pins;
    ComPtr<IPin> p;
    while (e->Next(1, &p, nullptr) == S_OK)
        pins.push_back(p);
    return pins;
}

std::string FilterName(IBaseFilter* f) {
    FILTER_INFO info{};
    f->QueryFilterInfo(&info);
    if (info.pGraph)
        info.pGraph->Release();
    return U8(info.achName);
}

std::string PinLabel(IPin* p) {
    PIN_INFO info{};
    p->QueryPinInfo(&info);
    std::string s = FilterName(info.pFilter) + " [" + U8(info.achName) + "]";
    info.pFilter->Release();
    return s;
}

bool IsDecodedType(const AM_MEDIA_TYPE& t) {
    static const GUID kVideo[] = {MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_ARGB32, MEDIASUBTYPE_YV12,
                                  MEDIASUBTYPE_IYUV,  MEDIASUBTYPE_I420,  MEDIASUBTYPE_NV12,   MEDIASUBTYPE_YUY2,
                                  MEDIASUBTYPE_UYVY};
    if (t.majortype == MEDIATYPE_Audio)
        return t.subtype == MEDIASUBTYPE_PCM || t.subtype == MEDIASUBTYPE_IEEE_FLOAT;
    if (t.majortype == MEDIATYPE_Video)
        return std::find(std::begin(kVideo), std::end(kVideo), t.subtype) != std::end(kVideo);
    return false;
}

// The first type an output pin offers, as text, and whether it is decoded.
std::string FirstType(IPin* p, bool* decoded) {
    *decoded = false;
    std::string type = "?";
    ComPtr<IEnumMediaTypes> e;
    AM_MEDIA_TYPE* t = nullptr;
    if (SUCCEEDED(p->EnumMediaTypes(&e)) && e->Next(1, &t, nullptr) == S_OK) {
        type = GuidName(t->majortype) + "/" + GuidName(t->subtype);
        *decoded = IsDecodedType(*t);
        DeleteMediaType(t);
    }
    return type;
}

struct Leaf {
    std::string stream;
    ComPtr<stock::CNullRenderer> renderer;
};

// Ends `out` in a null renderer once it is decoded; before that inserts the best registered filter
// that takes it (demultiplexer, decoder) and continues from that filter's outputs.
bool RenderToNull(IGraphBuilder* g, IPin* out, int depth, std::vector<Leaf>& leaves) {
    bool decoded = false;
    std::string type = FirstType(out, &decoded);
    if (decoded) {
        auto r = core::MakeCom<stock::CNullRenderer>(false);
        g->AddFilter(r, nullptr);
        ComPtr<IPin> in;
        r->FindPin(u"In", &in);
        if (SUCCEEDED(g->ConnectDirect(out, in, nullptr))) {
            leaves.push_back({type, r});
            return true;
        }
        g->RemoveFilter(r);
        return false;
    }
    if (depth >= mg::CFilterGraph::kMaxConnectDepth)
        return false;
    std::vector<mg::RegisteredFilter> candidates;
    for (mg::RegisteredFilter& f : mg::FilterCatalog().Filters()) {
        bool takes = f.merit > MERIT_DO_NOT_USE && std::any_of(f.pins.begin(), f.pins.end(), [](const mg::RegisteredPin& p) {
                         return !p.output;
                     });
        if (takes)
            candidates.push_back(std::move(f));
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.merit > b.merit; });
    for (const mg::RegisteredFilter& c : candidates) {
        ComPtr<IBaseFilter> f;
        if (FAILED(mg::CreateFilter(c.clsid, &f)) || FAILED(g->AddFilter(f, c.name.c_str())))
            continue;
        bool connected = false;
        for (ComPtr<IPin>& in : Pins(f)) {
            PIN_DIRECTION d;
            in->QueryDirection(&d);
            if (d == PINDIR_INPUT && SUCCEEDED(g->ConnectDirect(out, in, nullptr))) {
                connected = true;
                break;
            }
        }
        if (!connected) {
            g->RemoveFilter(f);
            continue;
        }
        std::size_t before = leaves.size();
        for (ComPtr<IPin>& o : Pins(f)) {
            PIN_DIRECTION d;
            o->QueryDirection(&d);
            if (d == PINDIR_OUTPUT)
                RenderToNull(g, o, depth + 1, leaves);
        }
        if (leaves.size() > before)
            return true;
        g->RemoveFilter(f);
    }
    std::fprintf(stderr, "graphtool: no decoders available for %s\n", type.c_str());
    return false;
}

int Render(const char* file) {
    ComPtr<IGraphBuilder> g;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, g.GetVoidAddress());
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: no filter graph: %s\n", core::DescribeHResult(hr).c_str());
        return 1;
    }
    std::u16string path = core::Utf8ToUtf16(file);
    ComPtr<IBaseFilter> src;
    hr = g->AddSourceFilter(path.c_str(), nullptr, &src);
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: cannot open %s: %s\n", file, core::DescribeHResult(hr).c_str());
        return 1;
    }
    std::vector<Leaf> leaves;
    for (ComPtr<IPin>& p : Pins(src))
        RenderToNull(g, p, 0, leaves);
    if (leaves.empty())
        return 2;
    std::printf("chain:\n");
    ComPtr<IEnumFilters> ef;
    g->EnumFilters(&ef);
    ComPtr<IBaseFilter> f;
    std::vector<std::string> lines;
    while (ef->Next(1, &f, nullptr) == S_OK)
        for (ComPtr<IPin>& p : Pins(f)) {
            PIN_DIRECTION d;
            p->QueryDirection(&d);
            ComPtr<IPin> peer;
            if (d == PINDIR_OUTPUT && p->ConnectedTo(&peer) == S_OK)
                lines.push_back("  " + PinLabel(p) + " -> " + PinLabel(peer));
        }
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) // oldest filter first
        std::printf("%s\n", it->c_str());
    g.As<IMediaFilter>()->SetSyncSource(nullptr);
    LONGLONG duration = 0;
    if (SUCCEEDED(g.As<IMediaSeeking>()->GetDuration(&duration)))
        std::printf("duration: %.3f s\n", double(duration) / UNITS);
    else
        std::printf("duration: unknown\n");
    hr = g.As<IMediaControl>()->Run();
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: run failed: %s\n", core::DescribeHResult(hr).c_str());
        return 1;
    }
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    auto events = g.As<IMediaEvent>();
    while (SUCCEEDED(events->GetEvent(&code, &p1, &p2, -1))) {
        events->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
            break;
    }
    g.As<IMediaControl>()->Stop();
    for (const Leaf& l : leaves)
        std::printf("%s: %ld samples\n", l.stream.c_str(), l.renderer->SamplesRendered());
    if (code != EC_COMPLETE) {
        std::printf("result: aborted (%s)\n", core::DescribeHResult(HRESULT(p1)).c_str());
        return 1;
    }
    std::printf("result: complete\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    stock::RegisterStockFilters();
    stock::RegisterStockMediaFilters();
    codecs::RegisterCodecComponents();
    codecs::RegisterAsfWriter();
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "filters" && argc == 2)
        return ListFilters();
    if (cmd == "render" && argc == 3)
        return Render(argv[2]);
    std::fprintf(stderr, "usage: graphtool filters\n       graphtool render FILE\n");
    return 64;
}
