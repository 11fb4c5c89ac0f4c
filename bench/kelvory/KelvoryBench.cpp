// Cover view benchmark: repaints of a 1920 x 1080 view showing the disc with 20 objects, four of
// them 12-megapixel pictures (their scaled copies cached after the first paint), against
// rsvg-convert drawing an equivalent SVG (the same ring clip, pictures, rectangles and texts) at
// the same size. Prints both times and their ratio; fails when a repaint takes 16 ms or more.
#include "CoverKinds.h"
#include "DiscCanvas.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "KelvoryView.h"
#include "QtPicture.h"
#include "RectangleObj.h"
#include "TextObj.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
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

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kZoom = 2.3f;

QImage MakePicture(int seed) {
    QImage img(4000, 3000, QImage::Format_RGB32); // 12 megapixels
    QPainter p(&img);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor::fromHsv((seed * 80) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 80 + 120) % 360, 180, 90));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::white, 40));
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPoint(500 + 250 * i, 1500), 300 + 20 * i, 300 + 20 * i);
    return img;
}

struct Scene {
    struct Picture {
        RECT r;
        std::string file;
    };
    struct Box {
        RECT r;
        std::int32_t fill;
    };
    struct Text {
        RECT r;
        std::u16string text;
    };
    std::vector<Picture> pictures;
    std::vector<Box> boxes;
    std::vector<Text> texts;
};

Scene MakeScene(const fs::path& dir) {
    Scene s;
    for (int i = 0; i < 4; ++i) {
        const LONG x = 500 + (i % 2) * 5500, y = -500 - (i / 2) * 5500;
        s.pictures.push_back({{x, y, x + 5200, y - 5200}, (dir / ("picture" + std::to_string(i) + ".png")).string()});
    }
    for (int i = 0; i < 8; ++i) {
        const LONG x = 300 + i * 1350;
        s.boxes.push_back({{x, -4000, x + 1200, -7700}, static_cast<std::int32_t>(0x00204080 + i * 0x00101010)});
    }
    for (int i = 0; i < 8; ++i) {
        const LONG y = -1000 - i * 1250;
        s.texts.push_back({{1500, y, 10200, y - 1100}, u"Vacaciones en la costa " + std::u16string(1, u'1' + i)});
    }
    return s;
}

void BuildDoc(CKelvoryDoc& doc, const Scene& s, const std::vector<QImage>& pictures) {
    auto disc = std::make_unique<CDiscCanvas>(2200, 11700, 11700);
    for (std::size_t i = 0; i < s.pictures.size(); ++i) {
        auto o = std::make_unique<CImageObj>();
        o->m_rect = s.pictures[i].r;
        o->m_picture = std::make_shared<kelvory::QtPicture>(pictures[i]);
        disc->m_objects.push_back(std::move(o));
    }
    for (const auto& b : s.boxes) {
        auto o = std::make_unique<CRectangleObj>();
        o->m_rect = b.r;
        o->m_crFill = b.fill;
        o->m_crPen = 0;
        disc->m_objects.push_back(std::move(o));
    }
    for (const auto& t : s.texts) {
        auto o = std::make_unique<CTextObj>(t.r.left, t.r.top, t.r.right, t.r.bottom);
        o->m_strText = t.text;
        o->m_font.lfHeight = 14;
        disc->m_objects.push_back(std::move(o));
    }
    doc.m_canvases.push_back(std::move(disc));
}

// The same scene as SVG in pixels of a 96 dpi view at the bench's zoom.
void WriteSvg(const fs::path& path, const Scene& s) {
    const double k = kZoom * 96.0 / 2540.0;
    auto X = [&](LONG v) { return v * k; };
    auto Y = [&](LONG v) { return -v * k; };
    std::ofstream f(path);
    f << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" << kWidth
      << "' height='" << kHeight << "'>\n<rect width='100%' height='100%' fill='#4a5a70'/>\n";
    const double r = 5850 * k, hole = 1100 * k;
    f << "<clipPath id='ring'><path clip-rule='evenodd' d='M " << 2 * r << "," << r << " A " << r << "," << r
      << " 0 1,1 0," << r << " A " << r << "," << r << " 0 1,1 " << 2 * r << "," << r << " Z M " << r + hole << ","
      << r << " A " << hole << "," << hole << " 0 1,1 " << r - hole << "," << r << " A " << hole << "," << hole
      << " 0 1,1 " << r + hole << "," << r << " Z'/></clipPath>\n";
    f << "<rect width='" << 2 * r << "' height='" << 2 * r << "' fill='white'/>\n<g clip-path='url(#ring)'>\n";
    for (const auto& p : s.pictures)
        f << "<image x='" << X(p.r.left) << "' y='" << Y(p.r.top) << "' width='" << X(p.r.right) - X(p.r.left)
          << "' height='" << Y(p.r.bottom) - Y(p.r.top) << "' preserveAspectRatio='none' xlink:href='" << p.file
          << "'/>\n";
    for (const auto& b : s.boxes) {
        const unsigned c = static_cast<unsigned>(b.fill);
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        f << "<rect x='" << X(b.r.left) << "' y='" << Y(b.r.top) << "' width='" << X(b.r.right) - X(b.r.left)
          << "' height='" << Y(b.r.bottom) - Y(b.r.top) << "' fill='" << colour << "' stroke='black'/>\n";
    }
    for (const auto& t : s.texts) {
        std::string text(t.text.begin(), t.text.end());
        f << "<text x='" << X(t.r.left) << "' y='" << Y(t.r.top) + 14 * 96 / 72.0 * kZoom * 0.8
          << "' font-family='Liberation Sans' font-size='" << 14 * 96 / 72.0 * kZoom * 0.895 << "'>" << text
          << "</text>\n";
    }
    f << "</g>\n</svg>\n";
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    fs::path dir = argc > 2 && std::string(argv[1]) == "--data" ? fs::path(argv[2]) : fs::temp_directory_path();
    dir /= "kelvory-bench";
    fs::create_directories(dir);
    const Scene scene = MakeScene(dir);
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(MakePicture(i));
        if (!fs::exists(scene.pictures[static_cast<std::size_t>(i)].file))
            pictures.back().save(QString::fromStdString(scene.pictures[static_cast<std::size_t>(i)].file));
    }
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    BuildDoc(doc, scene, pictures);

    CKelvoryView view;
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kWidth, kHeight);
    view.SetDocument(&doc);
    view.SetZoom(kZoom);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    auto repaint = [&] {
        QPainter p(&target);
        view.OnDraw(p);
    };
    const auto firstStart = Clock::now();
    repaint(); // scales and caches the pictures
    const double first = Ms(Clock::now() - firstStart);
    std::vector<double> times;
    for (int i = 0; i < 30; ++i) {
        const auto t0 = Clock::now();
        repaint();
        times.push_back(Ms(Clock::now() - t0));
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];

    const fs::path svg = dir / "scene.svg";
    WriteSvg(svg, scene);
    const std::string cmd = "rsvg-convert -w " + std::to_string(kWidth) + " -h " + std::to_string(kHeight) + " " +
                            svg.string() + " -o " + (dir / "scene.png").string();
    std::vector<double> peer;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "kelvory bench: rsvg-convert failed (librsvg2-bin)\n");
            return 1;
        }
        peer.push_back(Ms(Clock::now() - t0));
    }
    std::sort(peer.begin(), peer.end());
    std::printf("first paint (scaling the pictures): %.1f ms\n", first);
    std::printf("repaint 1920x1080, 20 objects, 4 x 12 MP pictures: median %.2f ms (worst %.2f)\n", median,
                times.back());
    std::printf("rsvg-convert of the same scene: median %.1f ms\n", peer[1]);
    std::printf("ratio ours / rsvg-convert: %.3f\n", median / peer[1]);
    if (median >= 16.0) {
        std::fprintf(stderr, "kelvory bench: a repaint takes %.2f ms, over the 16 ms of one frame\n", median);
        return 1;
    }
    return 0;
}
