// Media list benchmark: (1) listing a folder of 10,000 files with ListMediaFolder against
// QFileSystemModel (time to its first row and to the complete listing), (2) captions and
// thumbnails of 200 generated clips through MediaInfoWorker against one ffprobe per clip (and
// against one ffprobe plus one ffmpeg thumbnail per clip, the same work as ours).
// Prints the times and their ratios (ours / reference); with --only listing|listing-peer|info|
// info-peer|thumbs-peer it does that one side alone and prints its time as "seconds=S" for
// bench/lib.sh; --only make makes the inputs and nothing else (so no timed run, and no peak
// memory, includes their making). --clips N and --size WxH change the clips (200 of 320x240).
#include "MediaInfoObject.h"
#include "medialist/MediaInfoWorker.h"
#include "medialist/MediaListModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void MakeListingFolder(const fs::path& dir, int count) {
    if (fs::exists(dir / "done"))
        return;
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "clip%05d.%s", i, i % 10 == 0 ? "txt" : "mp4");
        std::ofstream(dir / name) << "x";
    }
    for (int i = 0; i < 20; ++i)
        fs::create_directories(dir / ("folder" + std::to_string(i)));
    std::ofstream(dir / "done") << "";
}

// Clips of 4 s with B pictures and one key frame, so the middle needs a run of decoding.
void MakeClips(const fs::path& dir, int count, const std::string& size) {
    if (fs::exists(dir / "done"))
        return;
    fs::create_directories(dir);
    const fs::path first = dir / "clip000.mp4";
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size +
                            ":r=25:d=4 -f lavfi -i sine=d=4 -c:v libx264 -c:a aac '" + first.string() + "'";
    if (std::system(cmd.c_str()) != 0)
        std::exit(1);
    for (int i = 1; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "clip%03d.mp4", i);
        fs::copy_file(first, dir / name, fs::copy_options::overwrite_existing);
    }
    std::ofstream(dir / "done") << "";
}

} // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data", only, size = "320x240";
    int clipCount = 200;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--data")
            data = argv[i + 1];
        if (std::string(argv[i]) == "--only")
            only = argv[i + 1];
        if (std::string(argv[i]) == "--size")
            size = argv[i + 1];
        if (std::string(argv[i]) == "--clips")
            clipCount = std::max(1, std::atoi(argv[i + 1]));
    }
    const bool all = only.empty();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // 1. Listing.
    const fs::path listing = fs::path(data) / "medialist-10000";
    if (all || only == "listing" || only == "listing-peer" || only == "make")
        MakeListingFolder(listing, 10000);
    if (only == "listing") {
        medialist::MediaListModel model;
        const auto l0 = Clock::now();
        model.ShowFolder(listing.string());
        std::printf("seconds=%.4f\n", Seconds(l0, Clock::now()));
        return 0;
    }
    if (all) {
    medialist::MediaListModel model;
    const auto l0 = Clock::now();
    model.ShowFolder(listing.string());
    const auto l1 = Clock::now();

    QFileSystemModel qmodel;
    const auto q0 = Clock::now();
    Clock::time_point qFirst{}, qDone{};
    QEventLoop loop;
    QObject::connect(&qmodel, &QFileSystemModel::rowsInserted, [&] {
        if (qFirst == Clock::time_point{})
            qFirst = Clock::now();
    });
    QObject::connect(&qmodel, &QFileSystemModel::directoryLoaded, [&] {
        qDone = Clock::now();
        loop.quit();
    });
    const QModelIndex root = qmodel.setRootPath(QString::fromStdString(listing.string()));
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    if (qFirst == Clock::time_point{})
        qFirst = qDone;
    const double ours = Seconds(l0, l1);
    std::printf("listing 10000 files: ours %.3f s complete (%zu rows; the first row comes with the complete list)\n",
                ours, model.Rows().size());
    std::printf("  QFileSystemModel: first row %.3f s, complete %.3f s (%d rows)\n", Seconds(q0, qFirst),
                Seconds(q0, qDone), qmodel.rowCount(root));
    std::printf("  ratio ours/QFileSystemModel complete: %.2f, first row: %.2f\n", ours / Seconds(q0, qDone),
                ours / Seconds(q0, qFirst));
    }
    if (only == "listing-peer") {
        QFileSystemModel qmodel;
        QEventLoop loop;
        const auto q0 = Clock::now();
        QObject::connect(&qmodel, &QFileSystemModel::directoryLoaded, [&] { loop.quit(); });
        qmodel.setRootPath(QString::fromStdString(listing.string()));
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        std::printf("seconds=%.4f\n", Seconds(q0, Clock::now()));
        return 0;
    }

    // 2. Information of 200 clips.
    const fs::path clips = fs::path(data) / ("medialist-clips-" + size + "-" + std::to_string(clipCount));
    MakeClips(clips, clipCount, size);
    if (only == "make")
        return 0;
    if (only == "info-peer") {
        medialist::MediaListModel clipModel;
        clipModel.ShowFolder(clips.string());
        const auto p0 = Clock::now();
        for (const auto& r : clipModel.InfoRequests()) {
            const std::string cmd = "ffprobe -v error -show_entries format=duration:stream=codec_type,width,height -of "
                                    "json '" + r.file.path + "' >/dev/null";
            if (std::system(cmd.c_str()) != 0)
                return 1;
        }
        std::printf("seconds=%.4f\n", Seconds(p0, Clock::now()));
        return 0;
    }
    if (only == "thumbs-peer") {
        // What the list asks for: the facts, then the picture of the middle at 64x48.
        medialist::MediaListModel clipModel;
        clipModel.ShowFolder(clips.string());
        const std::string picture = (fs::path(data) / "thumb.bmp").string();
        const auto p0 = Clock::now();
        for (const auto& r : clipModel.InfoRequests()) {
            const std::string probe = "ffprobe -v error -show_entries format=duration:stream=codec_type,width,height "
                                      "-of json '" + r.file.path + "'";
            FILE* out = popen(probe.c_str(), "r");
            if (!out)
                return 1;
            std::string json;
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
                json.append(chunk, n);
            if (pclose(out) != 0)
                return 1;
            const std::size_t at = json.find("\"duration\": \"");
            const double duration = at == std::string::npos ? 0.0 : std::atof(json.c_str() + at + 13);
            char middle[32];
            std::snprintf(middle, sizeof middle, "%.3f", duration * 0.5);
            const std::string thumb = "ffmpeg -nostdin -v error -y -ss " + std::string(middle) + " -i '" +
                                      r.file.path + "' -frames:v 1 -vf scale=64:48:flags=bicubic -c:v bmp '" +
                                      picture + "'";
            if (std::system(thumb.c_str()) != 0)
                return 1;
        }
        std::printf("seconds=%.4f\n", Seconds(p0, Clock::now()));
        return 0;
    }
    mediainfo::RegisterMediaInfoClass();
    medialist::MediaListModel clipModel;
    clipModel.ShowFolder(clips.string());
    medialist::MediaCache cache;
    medialist::MediaInfoWorker worker(medialist::DefaultMediaInfoFactory(), &cache);
    std::mutex m;
    std::condition_variable cv;
    std::size_t got = 0;
    const auto requests = clipModel.InfoRequests();
    const auto i0 = Clock::now();
    worker.Start(clipModel.Generation(), requests, [&](medialist::MediaInfoResult) {
        std::lock_guard lock(m);
        ++got;
        cv.notify_all();
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return got == requests.size(); });
    }
    const auto i1 = Clock::now();
    worker.Stop();
    if (only == "info") {
        std::printf("seconds=%.4f\n", Seconds(i0, i1));
        return 0;
    }
    const auto p0 = Clock::now();
    for (const auto& r : requests) {
        const std::string cmd = "ffprobe -v error -show_entries format=duration:stream=codec_type,width,height -of "
                                "json '" + r.file.path + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0)
            return 1;
    }
    const auto p1 = Clock::now();
    std::printf("information of %zu clips: ours %.3f s (with 64x48 thumbnails), ffprobe loop %.3f s (no thumbnails)\n",
                requests.size(), Seconds(i0, i1), Seconds(p0, p1));
    std::printf("  ratio ours/ffprobe: %.2f\n", Seconds(i0, i1) / Seconds(p0, p1));
    return 0;
}
