// Controls benchmark, one side per run for bench/lib.sh ("seconds=S" is the timed section):
//   --only repaint|repaint-peer  200 repaints at 1600 x 700 of a multitrack view showing 7 tracks of
//                                50 clips each, picture caches warm; the peer draws the same rows
//                                (gradients) and the same clip pictures straight through QPainter
//   --only drag|drag-peer        200 moves of a 20-clip drag, each followed by a repaint; the peer
//                                draws the moved pictures the same way
//   --only list                  the media list's listing of a folder of 200 short videos and 200
//                                tagged MP3 files with their details (the peer is a loop of
//                                ffprobe over the same files, in run.sh)
// --data DIR holds the inputs (made on the first run); --make only makes them.
#include "classes/MediaListCtrl.h"
#include "classes/MultitrackCtrl.h"

#include "DecodedAudioClip.h"
#include "TimelineScript.h"
#include "com/Com.h"
#include "ui/qt/OlePicture.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1600, kHeight = 700, kTracks = 7, kClipsPerTrack = 50, kRounds = 200, kDragged = 20;
constexpr LONGLONG kSecond = 10'000'000;

int Fail(const std::string& m) {
    std::fprintf(stderr, "bench_controls: %s\n", m.c_str());
    return 1;
}

bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

bool MakeInputs(const fs::path& dir) {
    if (fs::exists(dir / "done"))
        return true;
    fs::create_directories(dir / "list");
    const fs::path video = dir / "clip.mp4", audio = dir / "tone.mp3";
    if (!Run("ffmpeg -v error -y -f lavfi -i testsrc=s=160x120:r=10:d=1 -pix_fmt yuv420p '" + video.string() + "'") ||
        !Run("ffmpeg -v error -y -f lavfi -i sine=d=1 -metadata title=Tono -metadata artist=Banco -metadata album=Pruebas "
             "-metadata date=2024 -metadata genre=Test '" + audio.string() + "'") ||
        !Run("ffmpeg -v error -y -f lavfi -i sine=d=1 '" + (dir / "tone.wav").string() + "'"))
        return false;
    for (int i = 0; i < 200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "video%03d.mp4", i);
        fs::copy_file(video, dir / "list" / name, fs::copy_options::overwrite_existing);
        std::snprintf(name, sizeof name, "song%03d.mp3", i);
        fs::copy_file(audio, dir / "list" / name, fs::copy_options::overwrite_existing);
    }
    // 7 tracks of 50 one-second clips with a gap of half a second: 75 s in all.
    std::ofstream script(dir / "timeline.txt");
    for (int t = 0; t < kTracks; ++t) {
        script << "track " << (t == 0 ? "video" : "audio") << " height=100\n";
        for (int c = 0; c < kClipsPerTrack; ++c)
            script << "clip start=" << c * 1.5 << " length=1 " << (dir / (t == 0 ? "clip.mp4" : "tone.wav")).string() << "\n";
    }
    script.close();
    std::ofstream(dir / "done") << "";
    return true;
}

// One row's gradient and the pictures of its visible clips, as the peer draws them.
struct Placed {
    QRect where;
    QImage picture;
};

struct Scene {
    ComPtr<ITimeline> timeline;
    ComPtr<CMultitrackCtrl> control;
    ~Scene() {
        if (control)
            control->Attach(nullptr);
        if (timeline)
            timeline->Clear();
    }
};

bool BuildScene(const fs::path& dir, Scene& s) {
    ravelin::script::ScriptError error;
    if (FAILED(ravelin::script::BuildTimelineFromFile((dir / "timeline.txt").string(), ravelin::tool::CreateDecodedAudioClip,
                                                      s.timeline.GetAddressOf(), &error))) {
        std::fprintf(stderr, "bench_controls: %s\n", error.message.c_str());
        return false;
    }
    s.control = core::MakeCom<CMultitrackCtrl>();
    s.control->SetSize(kWidth, kHeight);
    s.control->Attach(s.timeline.Get());
    s.control->m_view.PutViewBegin(0);
    s.control->m_view.PutViewEnd(75 * kSecond);
    return true;
}

// What the control shows, as a display list for the peer: the pictures its clips' sources give
// for the same ranges and sizes.
std::vector<Placed> DisplayList(CMultitrackCtrl& c) {
    std::vector<Placed> out;
    auto& v = c.m_view;
    const CSection& view = v.View();
    for (long i = 0; i < v.TrackCount(); ++i) {
        auto track = v.Track(i);
        const int y = v.TrackTop(i), h = int(v.TrackHeight(i));
        for (ULONGLONG handle : controls::multitrack::ClipHandles(track.Get())) {
            LONGLONG b0 = 0, b1 = 0, c0 = 0, c1 = 0;
            track->GetClipBounds(handle, &b0, &b1);
            track->GetClipCrop(handle, &c0, &c1);
            if (b1 <= view.begin || b0 >= view.end)
                continue;
            const LONGLONG vb = std::max(b0, view.begin), ve = std::min(b1, view.end);
            const int x0 = int(v.TimeToX(vb)), x1 = int(v.TimeToX(ve));
            ComPtr<ITimelineSource> source;
            ComPtr<IPicture> picture;
            Placed p{QRect(x0, y, x1 - x0, h), QImage()};
            if (SUCCEEDED(track->GetClipSource(handle, source.GetAddressOf())) && source &&
                SUCCEEDED(source->GetBitmap(c0 + (vb - b0), c0 + (ve - b0), x1 - x0, h, VARIANT_FALSE, 0,
                                            picture.GetAddressOf())) &&
                picture)
                if (auto img = ui::PictureImage(picture.Get()))
                    p.picture = *img;
            out.push_back(std::move(p));
        }
    }
    return out;
}

void DrawPeer(QImage& target, const std::vector<Placed>& list, int rows) {
    QPainter p(&target);
    for (int i = 0; i < rows; ++i) {
        QLinearGradient g(0, i * 100, 0, i * 100 + 100);
        g.setColorAt(0, QColor(158, 200, 222));
        g.setColorAt(1, QColor(233, 241, 242));
        p.fillRect(QRect(0, i * 100, kWidth - 17, 100), g);
    }
    for (const Placed& c : list)
        p.drawImage(c.where, c.picture);
}

void DrawOurs(CMultitrackCtrl& c, QImage& target) {
    QPainter p(&target);
    c.Draw(p);
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Repaint(const fs::path& dir, bool peer, bool drag) {
    Scene s;
    if (!BuildScene(dir, s))
        return 1;
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    DrawOurs(*s.control, target); // warm the picture caches
    DrawOurs(*s.control, target);
    std::vector<Placed> list = DisplayList(*s.control);
    auto& v = s.control->m_view;
    // The drag: 20 clips of the video track selected, grabbed at the first of them.
    std::vector<ULONGLONG> handles = controls::multitrack::ClipHandles(v.Track(0).Get());
    handles.resize(kDragged);
    const int grabX = int(v.TimeToX(LONGLONG(0.5 * kSecond))), grabY = 50;
    if (drag) {
        s.control->SetSelection(handles.data(), long(handles.size()));
        if (!peer)
            s.control->Mouse({ax::MouseAction::LeftDown, {grabX, grabY}, ax::ModNone});
    }
    const auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
        const int dx = 1 + round % 40; // back and forth over 40 pixels
        if (peer) {
            if (drag)
                for (int i = 0; i < kDragged; ++i)
                    list[std::size_t(i)].where.moveLeft(list[std::size_t(i)].where.left() + (round % 2 ? -1 : 1));
            DrawPeer(target, list, kTracks);
        } else {
            if (drag)
                s.control->Mouse({ax::MouseAction::Move, {grabX + dx, grabY}, ax::ModNone});
            DrawOurs(*s.control, target);
        }
    }
    const double seconds = Since(start);
    if (drag && !peer)
        s.control->Mouse({ax::MouseAction::LeftUp, {grabX, grabY}, ax::ModNone});
    std::printf("%s%s: %d repaints of %zu clips in %.3f s (%.2f ms each)\nseconds=%.6f\n", drag ? "drag" : "repaint",
                peer ? " (QPainter)" : "", kRounds, list.size(), seconds, seconds * 1000 / kRounds, seconds);
    return 0;
}

int List(const fs::path& dir) {
    auto list = core::MakeCom<CMediaListCtrl>();
    list->SetSize(760, 500);
    const auto start = Clock::now();
    list->SetDirectory((dir / "list").string());
    const double seconds = Since(start);
    if (list->m_items.size() != 400)
        return Fail("se esperaban 400 elementos, hay " + std::to_string(list->m_items.size()));
    // Every item has its details (the listing is sorted: songs first).
    if (list->m_items.front().details.find("Title:") == std::string::npos ||
        list->m_items.back().details.find("Size:") == std::string::npos)
        return Fail("faltan los detalles: " + list->m_items.front().details + " / " + list->m_items.back().details);
    std::printf("list: 400 files with details in %.3f s\nseconds=%.6f\n", seconds, seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string data = "bench-data", only;
    bool makeOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--make")
            makeOnly = true;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    const fs::path dir = fs::path(data) / "controls";
    if (!MakeInputs(dir))
        return Fail("no se pueden preparar los datos en " + dir.string());
    if (makeOnly)
        return 0;
    if (only == "repaint" || only == "repaint-peer")
        return Repaint(dir, only == "repaint-peer", false);
    if (only == "drag" || only == "drag-peer")
        return Repaint(dir, only == "drag-peer", true);
    if (only == "list")
        return List(dir);
    return Fail("uso: bench_controls [--data DIR] (--make | --only repaint|repaint-peer|drag|drag-peer|list)");
}
