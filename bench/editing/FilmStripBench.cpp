// Film-strip benchmark: pictures of 20 clip ranges of a 1080p H.264 file through the video clip
// source (three frames each, its detector kept open) against a loop of one ffmpeg run per frame
// (`ffmpeg -ss T -i FILE -frames:v 1 -s GxF`) for the same 60 frames. Prints both wall times and
// their ratio (ours / ffmpeg) from one run.
#include "ravelin/Ravelin.h"

#include "com/Com.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    std::string data = argc > 2 && std::string(argv[1]) == "--data" ? argv[2] : "bench-data";
    // --data DIR --only ours|ffmpeg: one side alone, its time printed as "seconds=S"
    const std::string only = argc > 4 && std::string(argv[3]) == "--only" ? argv[4] : "";
    fs::create_directories(data);
    const std::string file = (fs::path(data) / "film1080.mp4").string();
    if (!fs::exists(file)) {
        std::string tmp = file + ".tmp.mp4";
        std::string cmd =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25:d=30 -c:v libx264 "
            "-preset veryfast -g 50 -pix_fmt yuv420p '" +
            tmp + "'";
        if (std::system(cmd.c_str()) != 0 || std::rename(tmp.c_str(), file.c_str()) != 0) {
            std::fprintf(stderr, "film-strip bench: cannot make %s\n", file.c_str());
            return 1;
        }
    }
    const int width = 400, height = 64;
    const int F = height - 20, G = F * 1920 / 1080;
    struct Range {
        double begin, end;
    };
    std::vector<Range> ranges;
    for (int i = 0; i < 20; ++i)
        ranges.push_back({i * 1.4 + 0.1, i * 1.4 + 1.3});

    CoInitialize(nullptr);
    ComPtr<IDESVideoSource> vs;
    if (FAILED(com::CreateInstance(CLSID_DESVideoSource, vs))) {
        std::fprintf(stderr, "film-strip bench: the timeline engine is not registered\n");
        return 1;
    }
    core::Bstr name = core::Bstr::FromUtf8(file);
    vs->OpenFile(name);
    ComPtr<ITimelineSource> source;
    vs->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    auto t0 = Clock::now();
    for (const Range& r : only == "ffmpeg" ? std::vector<Range>() : ranges) {
        ComPtr<IPicture> picture;
        if (FAILED(source->GetBitmap(LONGLONG(r.begin * 1e7), LONGLONG(r.end * 1e7), width, height,
                                     VARIANT_FALSE, 0, picture.GetAddressOf()))) {
            std::fprintf(stderr, "film-strip bench: GetBitmap failed\n");
            return 1;
        }
    }
    auto t1 = Clock::now();
    if (only == "ours") {
        std::printf("seconds=%.4f\n", std::chrono::duration<double>(t1 - t0).count());
        CoUninitialize();
        return 0;
    }
    for (const Range& r : ranges)
        for (double t : {r.begin, r.end, (r.begin + r.end) / 2}) {
            std::string cmd = "ffmpeg -nostdin -v error -y -ss " + std::to_string(t) + " -i '" + file +
                              "' -frames:v 1 -s " + std::to_string(G) + "x" + std::to_string(F) +
                              " -f rawvideo -pix_fmt bgr24 - >/dev/null";
            if (std::system(cmd.c_str()) != 0) {
                std::fprintf(stderr, "film-strip bench: ffmpeg failed\n");
                return 1;
            }
        }
    auto t2 = Clock::now();
    const double ours = std::chrono::duration<double>(t1 - t0).count();
    const double theirs = std::chrono::duration<double>(t2 - t1).count();
    if (only == "ffmpeg") {
        std::printf("seconds=%.4f\n", theirs);
        CoUninitialize();
        return 0;
    }
    std::printf(
        "film strips, 20 ranges x 3 frames of 1080p H.264: ours %.3f s, ffmpeg loop %.3f s, ratio %.2f\n",
        ours, theirs, ours / theirs);
    CoUninitialize();
    return 0;
}
