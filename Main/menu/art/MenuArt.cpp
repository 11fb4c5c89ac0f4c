// menu-art: draws the six factory menu backgrounds (sparks and waves in the presets' colours) into
// a folder as JPEG files. The pictures are the suite's own, drawn from fixed numbers, so every run
// gives the same files.
#include "MenuTemplateFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QColor Shade(QColor c, double f) {
    return QColor(std::clamp(int(c.red() * f), 0, 255), std::clamp(int(c.green() * f), 0, 255),
                  std::clamp(int(c.blue() * f), 0, 255));
}

// A small fixed pseudo-random sequence (the same on every system).
struct Sequence {
    std::uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
};

void Background(QPainter& p, const QSize& size, QColor base) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, Shade(base, 1.5));
    g.setColorAt(1, Shade(base, 0.35));
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

void Sparks(QPainter& p, const QSize& size, QColor base, std::uint32_t seed) {
    Sequence r{seed};
    const QPointF centre(size.width() * 0.78, size.height() * 0.3);
    QRadialGradient glow(centre, size.width() * 0.45);
    glow.setColorAt(0, QColor(255, 255, 255, 200));
    glow.setColorAt(0.15, QColor::fromRgba((Shade(base, 2.2).rgb() & 0xFFFFFFu) | 0x90000000u));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(QPoint(0, 0), size), glow);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const double angle = r.Next() * 2 * M_PI;
        const double distance = std::pow(r.Next(), 0.7) * size.width() * 0.6;
        const QPointF at = centre + QPointF(std::cos(angle) * distance, std::sin(angle) * distance * 0.8);
        const double radius = 1 + r.Next() * 4;
        QRadialGradient dot(at, radius * 2);
        dot.setColorAt(0, QColor(255, 255, 230, 230));
        dot.setColorAt(1, QColor(255, 255, 230, 0));
        p.setBrush(dot);
        p.drawEllipse(at, radius * 2, radius * 2);
    }
}

void Waves(QPainter& p, const QSize& size, QColor base) {
    for (int band = 0; band < 7; ++band) {
        QPainterPath path;
        const double y0 = size.height() * (0.35 + band * 0.09);
        path.moveTo(0, y0);
        for (int x = 0; x <= size.width(); x += 8)
            path.lineTo(x, y0 + std::sin(x / 90.0 + band * 0.8) * (18 + band * 4));
        path.lineTo(size.width(), size.height());
        path.lineTo(0, size.height());
        path.closeSubpath();
        QColor c = Shade(base, 1.6 - band * 0.15);
        c.setAlpha(90);
        p.fillPath(path, c);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu-art FOLDER\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QSize size(720, 576);
    for (int i = 0; i < menu::kFactoryPresetCount; ++i) {
        menu::MenuTemplate t{};
        menu::LoadFactoryPreset(t, i);
        const QColor base(int(t.backgroundColor & 0xFF), int((t.backgroundColor >> 8) & 0xFF),
                          int((t.backgroundColor >> 16) & 0xFF));
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Background(painter, size, base);
        if (i < 4)
            Sparks(painter, size, base, 7u + i);
        else
            Waves(painter, size, base);
        painter.end();
        const std::string path = std::string(argv[1]) + "/" + menu::FactoryPictureName(i);
        const std::string partial = path + ".part";
        if (!image.save(QString::fromStdString(partial), "JPEG", 90) ||
            std::rename(partial.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "menu-art: no se puede escribir %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
