// graphtool: developer tool for the media graph.
//   graphtool filters      lists the filters known to this program and registered in the store,
//                          with merit, category and pins
//   graphtool render FILE  builds FILE's playback chain, runs it without a clock to completion and
//                          prints the chain and the duration
#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "StockFilters.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/MediaGraph.h"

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
    int rendered = 0;
    for (ComPtr<IPin>& p : Pins(src)) {
        std::string type = "?";
        ComPtr<IEnumMediaTypes> e;
        AM_MEDIA_TYPE* t = nullptr;
        if (SUCCEEDED(p->EnumMediaTypes(&e)) && e->Next(1, &t, nullptr) == S_OK) {
            type = GuidName(t->majortype) + "/" + GuidName(t->subtype);
            DeleteMediaType(t);
        }
        hr = g->Render(p);
        if (SUCCEEDED(hr))
            ++rendered;
        else
            std::fprintf(stderr, "graphtool: no decoders available for %s (%s)\n", type.c_str(), core::DescribeHResult(hr).c_str());
    }
    if (rendered == 0)
        return 2;
    std::printf("chain:\n");
    ComPtr<IEnumFilters> ef;
    g->EnumFilters(&ef);
    ComPtr<IBaseFilter> f;
    while (ef->Next(1, &f, nullptr) == S_OK)
        for (ComPtr<IPin>& p : Pins(f)) {
            PIN_DIRECTION d;
            p->QueryDirection(&d);
            ComPtr<IPin> peer;
            if (d == PINDIR_OUTPUT && p->ConnectedTo(&peer) == S_OK)
                std::printf("  %s -> %s\n", PinLabel(p).c_str(), PinLabel(peer).c_str());
        }
    g.As<IMediaFilter>()->SetSyncSource(nullptr);
    LONGLONG duration = 0;
    if (SUCCEEDED(g.As<IMediaSeeking>()->GetDuration(&duration)))
        std::printf("duration: %.3f s\n", double(duration) / UNITS);
    hr = g.As<IMediaControl>()->Run();
    if (FAILED(hr)) {
        std::fprintf(stderr, "graphtool: run failed: %s\n", core::DescribeHResult(hr).c_str());
        return 1;
    }
    long code = 0;
    g.As<IMediaEvent>()->WaitForCompletion(-1, &code);
    g.As<IMediaControl>()->Stop();
    std::printf("result: %s\n", code == EC_COMPLETE ? "complete" : "aborted");
    return code == EC_COMPLETE ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    stock::RegisterStockFilters();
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
