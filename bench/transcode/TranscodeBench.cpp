// Transcode benchmark: an H.264 + AAC MP4 becomes an H.264 + AAC MP4 (AVC 2 Mbit/s, x264 "fast",
// high profile; AAC 128 kbit/s) once through our codec filters (MP4 demultiplexer, decoders,
// encoders configured through IModuleConfig, MP4 multiplexer, positioned-write file writer) and
// once through the ffmpeg command line with the same settings and automatic threads. Prints the
// wall and CPU time of both and their ratios.
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "EncoderFilter.h"
#include "MultiplexerFilter.h"
#include "ParameterIds.h"
#include "TestGraph.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace codecs;
using namespace codecs::test;
namespace fs = std::filesystem;

namespace {

constexpr long kVideoBitsPerSecond = 2'000'000;
constexpr int kAacIndex128 = 18;

double CpuSeconds(const rusage& r) {
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

template <typename T, typename... A> ComPtr<IBaseFilter> Make(A&&... a) {
    ComPtr<T> f = core::MakeCom<T>(std::forward<A>(a)...);
    return ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(f.Get()));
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

HRESULT TranscodeThroughGraph(const std::string& in, const std::string& out) {
    ComPtr<CTestGraph> g = core::MakeCom<CTestGraph>();
    ComPtr<CTestFileSource> src = core::MakeCom<CTestFileSource>();
    if (HRESULT hr = src->Load(in); FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> source(static_cast<IBaseFilter*>(src.Get()));
    auto demux = Make<CDemultiplexerFilter>(DemuxFamily::Mp4);
    auto vdec = Make<CDecoderFilter>(CDecoderFilter::Kind::Avc);
    auto adec = Make<CDecoderFilter>(CDecoderFilter::Kind::Aac);
    auto venc = Make<CEncoderFilter>(CEncoderFilter::Kind::Avc);
    auto aenc = Make<CEncoderFilter>(CEncoderFilter::Kind::Aac);
    auto mux = Make<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4);
    auto writer = Make<CTestFileWriter>(out);
    for (IBaseFilter* f : {source.Get(), demux.Get(), vdec.Get(), adec.Get(), venc.Get(), aenc.Get(), mux.Get(), writer.Get()})
        g->AddFilter(f, nullptr);
    HRESULT hr = S_OK;
    auto step = [&](HRESULT r) {
        if (SUCCEEDED(hr) && FAILED(r))
            hr = r;
    };
    step(g->Connect(source, u"Output", demux, u"Input"));
    step(g->Connect(demux, u"Video", vdec, u"In"));
    step(g->Connect(demux, u"Audio", adec, u"In"));
    step(g->Connect(vdec, u"Out", venc, u"In"));
    step(g->Connect(adec, u"Out", aenc, u"In"));
    step(Set(mux, true, {{param::kMp4MuxFirst, 0}, {param::kMp4MuxSecond, 0}}));
    step(Set(aenc, true, {{param::kBitrate, kAacIndex128}}));
    step(Set(venc, false, {{param::kVideoPreset, 2}, {param::kAvcApplyPreset, 1}}));
    step(Set(venc, false, {{param::kRateControl, 0}, {param::kBitrate, LONG(kVideoBitsPerSecond)}}));
    step(g->Connect(venc, u"Out", mux, u"Input 0"));
    step(g->Connect(aenc, u"Out", mux, u"Input 1"));
    step(g->Connect(mux, u"Output", writer, u"in"));
    if (FAILED(hr))
        return hr;
    HRESULT result = S_OK;
    long ev = g->RunToEnd(1, &result, std::chrono::seconds(3600));
    return ev == EC_COMPLETE ? S_OK : FAILED(result) ? result : E_FAIL;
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
    std::string data = "bench-data", input;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            data = argv[++i];
        else
            input = a;
    }
    fs::create_directories(data);
    if (input.empty()) {
        input = data + "/transcode-in.mp4";
        if (!fs::exists(input)) {
            std::printf("making %s (1280x720, 25 fps, 20 s, H.264 + AAC)\n", input.c_str());
            rusage ignored{};
            if (RunCommand({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=1280x720:rate=25:duration=20", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=48000:duration=20", "-ac", "2", "-c:v", "libx264",
                            "-preset", "veryfast", "-b:v", "4M", "-c:a", "aac", "-b:a", "192k", input},
                           &ignored) != 0) {
                std::fprintf(stderr, "could not make the input\n");
                return 1;
            }
        }
    }

    std::string ours = data + "/transcode-graph.mp4", theirs = data + "/transcode-ffmpeg.mp4";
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
    double graphWall = std::chrono::duration<double>(t1 - t0).count();
    double graphCpu = CpuSeconds(after) - CpuSeconds(before);

    rusage child{};
    auto t2 = std::chrono::steady_clock::now();
    int rc = RunCommand({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", input, "-map", "0:v:0", "-map", "0:a:0",
                         "-c:v", "libx264", "-preset", "fast", "-profile:v", "high", "-b:v",
                         std::to_string(kVideoBitsPerSecond / 1000) + "k", "-c:a", "aac", "-b:a", "128k", theirs},
                        &child);
    auto t3 = std::chrono::steady_clock::now();
    if (rc != 0) {
        std::fprintf(stderr, "ffmpeg failed (%d)\n", rc);
        return 1;
    }
    double ffWall = std::chrono::duration<double>(t3 - t2).count();
    double ffCpu = CpuSeconds(child);

    std::printf("transcode %s\n", input.c_str());
    std::printf("  graph : wall %7.2f s  cpu %7.2f s\n", graphWall, graphCpu);
    std::printf("  ffmpeg: wall %7.2f s  cpu %7.2f s\n", ffWall, ffCpu);
    std::printf("  ratio graph/ffmpeg: wall %.3f  cpu %.3f\n", graphWall / ffWall, graphCpu / ffCpu);
    return 0;
}
