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
        {MEDIASUBTYPE_I420, "I420"},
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

struct Leaf {
    std::string stream;
    ComPtr<stock::CNullRenderer> renderer;
};

// The null renderers every rendered stream ends in, as the graph creates them.
std::vector<ComPtr<stock::CNullRenderer>>& CreatedRenderers() {
    static std::vector<ComPtr<stock::CNullRenderer>> list;
    return list;
}

// For this tool the null renderers stand in for the video and audio renderers: in the catalog
// for decoded pictures and sound at the lowest merit that intelligent connect still uses, and
// created through a factory that keeps them, so that their counts can be read after the run.
void RegisterNullRenderersAsRenderers() {
    static const GUID kVideo[] = {MEDIASUBTYPE_I420, MEDIASUBTYPE_IYUV, MEDIASUBTYPE_YV12, MEDIASUBTYPE_NV12,
                                  MEDIASUBTYPE_YUY2, MEDIASUBTYPE_UYVY, MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32};
    mg::RegisteredPin videoIn{u"In", false, true, {}};
    for (const GUID& sub : kVideo)
        videoIn.types.push_back({MEDIATYPE_Video, sub});
    mg::RegisteredPin audioIn{u"In", false, true, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}, {MEDIATYPE_Audio, MEDIASUBTYPE_IEEE_FLOAT}}};
    mg::AddBuiltInFilter({CLSID_NullRenderer, u"Null Renderer", MERIT_DO_NOT_USE + 1, CLSID_LegacyAmFilterCategory, {videoIn}});
    mg::AddBuiltInFilter({CLSID_NullAudioRenderer, u"Null Audio Renderer", MERIT_DO_NOT_USE + 1, CLSID_LegacyAmFilterCategory, {audioIn}});
    for (bool audio : {false, true})
        mg::RegisterFilterFactory(audio ? CLSID_NullAudioRenderer : CLSID_NullRenderer, [audio](IBaseFilter** out) -> HRESULT {
            if (!out)
                return E_POINTER;
            auto r = core::MakeCom<stock::CNullRenderer>(audio);
            if (!r)
                return E_OUTOFMEMORY;
            CreatedRenderers().push_back(r);
            *out = ComPtr<IBaseFilter>(r.Get()).Detach();
            return S_OK;
        });
}

// The type a renderer's input was connected with, as text.
std::string ConnectedType(stock::CNullRenderer* r) {
    ComPtr<IPin> in;
    AM_MEDIA_TYPE mt{};
    if (FAILED(r->FindPin(u"In", &in)) || FAILED(in->ConnectionMediaType(&mt)))
        return "?";
    std::string type = GuidName(mt.majortype) + "/" + GuidName(mt.subtype);
    FreeMediaType(mt);
    return type;
}

int Render(const char* file) {
    ComPtr<IGraphBuilder> g;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, g.GetVoidAddress());
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: no filter graph: %s\n", core::DescribeHResult(hr).c_str());
        return 1;
    }
    // The graph's own source for the path and its intelligent connection, as every program uses them.
    std::u16string path = core::Utf8ToUtf16(file);
    RegisterNullRenderersAsRenderers();
    hr = g->RenderFile(path.c_str(), nullptr);
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: cannot render %s: %s\n", file, core::DescribeHResult(hr).c_str());
        return hr == VFW_E_CANNOT_RENDER || hr == VFW_E_UNSUPPORTED_STREAM ? 2 : 1;
    }
    std::vector<Leaf> leaves;
    for (ComPtr<stock::CNullRenderer>& r : CreatedRenderers()) {
        FILTER_INFO info{};
        r->QueryFilterInfo(&info);
        if (info.pGraph) {
            info.pGraph->Release();
            leaves.push_back({ConnectedType(r.Get()), r});
        }
    }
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
