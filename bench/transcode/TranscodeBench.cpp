// Transcode benchmark: an H.264 + AAC MP4 becomes an H.264 + AAC MP4 (AVC 2 Mbit/s, x264 "fast",
// high profile; AAC 128 kbit/s) once through the graph manager with our codec filters created by
// class identifier (MP4 demultiplexer, decoders, encoders configured through IModuleConfig, MP4
// multiplexer; the stock File Source and positioned-write File Writer) and
// once through the ffmpeg command line with the same settings and automatic threads. Prints the
// wall and CPU time of both and their ratios; with --only graph|ffmpeg it runs that side alone and
// prints its wall time as "seconds=S" for bench/lib.sh to pair.
#include "CodecRegistration.h"
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "EncoderFilter.h"
#include "MultiplexerFilter.h"
#include "ParameterIds.h"
#include "StockFilters.h"

#include "mediagraph/FilterFactory.h"
#include "mediagraph/FilterGraph.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace codecs;
namespace fs = std::filesystem;

namespace {

constexpr long kVideoBitsPerSecond = 2'000'000;
constexpr int kAacIndex128 = 18;

double CpuSeconds(const rusage& r) {
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

ComPtr<IPin> FindPin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> pin;
    f->FindPin(id, pin.GetAddressOf());
    return pin;
}

HRESULT Set(IBaseFilter* f, bool defaults, std::initializer_list<std::pair<GUID, LONG>> values) {
    ComPtr<IModuleConfig> c;
    if (FAILED(f->QueryInterface(IID_IModuleConfig, c.GetVoidAddress())))
        return E_FAIL;
    if (defaults)
        c->SetDefaultState();
    for (auto& [id, v] : values) {
        VARIANT var;
        var.vt = VT_I4;
        var.lVal = v;
        if (HRESULT hr = c->SetValue(&id, &var); FAILED(hr))
            return hr;
    }
    VARIANT reason;
    return c->CommitChanges(&reason);
}

ComPtr<IBaseFilter> Create(IGraphBuilder* g, REFCLSID clsid, HRESULT* hr) {
    ComPtr<IBaseFilter> f;
    HRESULT r = mg::CreateFilter(clsid, f.GetAddressOf());
    if (SUCCEEDED(r))
        r = g->AddFilter(f, nullptr);
    if (FAILED(r) && SUCCEEDED(*hr))
        *hr = r;
    return f;
}

HRESULT TranscodeThroughGraph(const std::string& in, const std::string& out) {
    RegisterCodecComponents();
    stock::RegisterStockFilters();
    ComPtr<mg::CFilterGraph> graph = core::MakeCom<mg::CFilterGraph>();
    IGraphBuilder* g = graph.Get();
    HRESULT hr = S_OK;
    auto source = Create(g, CLSID_AsyncReader, &hr);
    ComPtr<IFileSourceFilter> load;
    if (SUCCEEDED(hr))
        hr = source->QueryInterface(IID_IFileSourceFilter, load.GetVoidAddress());
    if (SUCCEEDED(hr))
        hr = load->Load(std::u16string(in.begin(), in.end()).c_str(), nullptr);
    auto demux = Create(g, CLSID_Mp4Demultiplexer, &hr);
    auto vdec = Create(g, CLSID_AvcDecoder, &hr);
    auto adec = Create(g, CLSID_AacDecoder, &hr);
    auto venc = Create(g, CLSID_AvcEncoder, &hr);
    auto aenc = Create(g, CLSID_AacEncoder, &hr);
    auto mux = Create(g, CLSID_Mp4Multiplexer, &hr);
    if (FAILED(hr))
        return hr;
    auto writer = Create(g, CLSID_FileWriter, &hr);
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
        hr = writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress());
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(std::u16string(out.begin(), out.end()).c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    auto step = [&](HRESULT r) {
        if (SUCCEEDED(hr) && FAILED(r))
            hr = r;
    };
    auto pin = [](IBaseFilter* f, const char16_t* id) { return FindPin(f, id); };
    step(g->ConnectDirect(pin(source, u"Output"), pin(demux, u"Input"), nullptr));
    step(g->ConnectDirect(pin(demux, u"Video"), pin(vdec, u"In"), nullptr));
    step(g->ConnectDirect(pin(demux, u"Audio"), pin(adec, u"In"), nullptr));
    step(g->Connect(pin(vdec, u"Out"), pin(venc, u"In")));
    step(g->Connect(pin(adec, u"Out"), pin(aenc, u"In")));
    step(Set(mux, true, {{param::kMp4MuxFirst, 0}, {param::kMp4MuxSecond, 0}}));
    step(Set(aenc, true, {{param::kBitrate, kAacIndex128}}));
    step(Set(venc, false, {{param::kVideoPreset, 2}, {param::kAvcApplyPreset, 1}}));
    step(Set(venc, false, {{param::kRateControl, 0}, {param::kBitrate, LONG(kVideoBitsPerSecond)}}));
    step(g->ConnectDirect(pin(venc, u"Out"), pin(mux, u"Input 0"), nullptr));
    step(g->ConnectDirect(pin(aenc, u"Out"), pin(mux, u"Input 1"), nullptr));
    step(g->ConnectDirect(pin(mux, u"Output"), pin(writer, u"in"), nullptr));
    if (FAILED(hr))
        return hr;
    ComPtr<IMediaFilter> mf;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    graph->QueryInterface(IID_IMediaFilter, mf.GetVoidAddress());
    graph->QueryInterface(IID_IMediaControl, control.GetVoidAddress());
    graph->QueryInterface(IID_IMediaEvent, events.GetVoidAddress());
    mf->SetSyncSource(nullptr); // as fast as the filters can go
    if (HRESULT r = control->Run(); FAILED(r))
        return r;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (code != EC_COMPLETE && code != EC_ERRORABORT && code != EC_USERABORT) {
        if (events->GetEvent(&code, &p1, &p2, 1000) == S_OK)
            events->FreeEventParams(code, p1, p2);
    }
    control->Stop();
    return code == EC_COMPLETE ? S_OK : FAILED(HRESULT(p1)) ? HRESULT(p1) : E_FAIL;
}

int RunCommand(const std::vector<std::string>& args, rusage* usage) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    wait4(pid, &status, 0, usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    std::string data = "bench-data", input, only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            input = a;
    }
    fs::create_directories(data);
    if (input.empty()) {
        input = data + "/transcode-in.mp4";
        if (!fs::exists(input)) {
            std::printf("making %s (1280x720, 25 fps, 20 s, H.264 + AAC)\n", input.c_str());
            rusage ignored{};
            if (RunCommand({"ffmpeg",
                            "-nostdin",
                            "-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=1280x720:rate=25:duration=20",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=frequency=440:sample_rate=48000:duration=20",
                            "-ac",
                            "2",
                            "-c:v",
                            "libx264",
                            "-preset",
                            "veryfast",
                            "-b:v",
                            "4M",
                            "-c:a",
                            "aac",
                            "-b:a",
                            "192k",
                            input},
                           &ignored) != 0) {
                std::fprintf(stderr, "could not make the input\n");
                return 1;
            }
        }
    }

    std::string ours = data + "/transcode-graph.mp4", theirs = data + "/transcode-ffmpeg.mp4";
    double graphWall = 0, graphCpu = 0;
    if (only.empty() || only == "graph") {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    auto t0 = std::chrono::steady_clock::now();
    HRESULT hr = TranscodeThroughGraph(input, ours);
    auto t1 = std::chrono::steady_clock::now();
    getrusage(RUSAGE_SELF, &after);
    if (FAILED(hr)) {
        std::fprintf(stderr, "graph transcode failed: %s\n", core::DescribeHResult(hr).c_str());
        return 1;
    }
    graphWall = std::chrono::duration<double>(t1 - t0).count();
    graphCpu = CpuSeconds(after) - CpuSeconds(before);
    }
    if (only == "graph") {
        std::printf("seconds=%.3f\ncpu=%.3f\n", graphWall, graphCpu);
        return 0;
    }

    rusage child{};
    auto t2 = std::chrono::steady_clock::now();
    int rc = RunCommand({"ffmpeg",
                         "-nostdin",
                         "-v",
                         "error",
                         "-y",
                         "-i",
                         input,
                         "-map",
                         "0:v:0",
                         "-map",
                         "0:a:0",
                         "-c:v",
                         "libx264",
                         "-preset",
                         "fast",
                         "-profile:v",
                         "high",
                         "-b:v",
                         std::to_string(kVideoBitsPerSecond / 1000) + "k",
                         "-c:a",
                         "aac",
                         "-b:a",
                         "128k",
                         theirs},
                        &child);
    auto t3 = std::chrono::steady_clock::now();
    if (rc != 0) {
        std::fprintf(stderr, "ffmpeg failed (%d)\n", rc);
        return 1;
    }
    double ffWall = std::chrono::duration<double>(t3 - t2).count();
    double ffCpu = CpuSeconds(child);
    if (only == "ffmpeg") {
        std::printf("seconds=%.3f\ncpu=%.3f\n", ffWall, ffCpu);
        return 0;
    }

    std::printf("transcode %s\n", input.c_str());
    std::printf("  graph : wall %7.2f s  cpu %7.2f s\n", graphWall, graphCpu);
    std::printf("  ffmpeg: wall %7.2f s  cpu %7.2f s\n", ffWall, ffCpu);
    std::printf("  ratio graph/ffmpeg: wall %.3f  cpu %.3f\n", graphWall / ffWall, graphCpu / ffCpu);
    return 0;
}
