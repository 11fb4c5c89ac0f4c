// The canvas's platform semantics, checked on pixels of a raster image (never on glyph pixels:
// text is checked by its geometry).
#include "ui/qt/Canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QGuiApplication& GuiApp() {
    static int argc = 1;
    static char name[] = "platform_ui_qt_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

QImage Black(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    return img;
}

bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == QColor(Qt::white).rgb(); }

TEST(Canvas, FillExcludesRightAndBottomEdges) {
    QImage img = Black(10, 10);
    {
        QPainter p(&img);
        ui::Canvas c(p);
        c.FillRect({2, 3, 5, 7}, Qt::white);
        c.FillRect({8, 8, 8, 9}, Qt::white); // empty
    }
    int white = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            white += IsWhite(img, x, y);
    EXPECT_EQ(white, 3 * 4);
    EXPECT_TRUE(IsWhite(img, 4, 6));
    EXPECT_FALSE(IsWhite(img, 5, 6));
    EXPECT_FALSE(IsWhite(img, 4, 7));
}

TEST(Canvas, FrameAndDottedLine) {
    QImage img = Black(12, 6);
    {
        QPainter p(&img);
        ui::Canvas c(p);
        c.FrameRect({0, 0, 5, 4}, Qt::white);
        c.DottedLine({0, 5}, {7, 5}, Qt::white);
    }
    EXPECT_TRUE(IsWhite(img, 4, 0));
    EXPECT_TRUE(IsWhite(img, 0, 3));
    EXPECT_TRUE(IsWhite(img, 4, 3));
    EXPECT_FALSE(IsWhite(img, 5, 0));
    EXPECT_FALSE(IsWhite(img, 2, 2));
    const bool expected[8] = {true, false, true, false, true, false, true, false};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(IsWhite(img, x, 5), expected[x]) << x;
}

TEST(Canvas, XorTwiceRestores) {
    QImage img = Black(4, 4);
    img.setPixel(1, 1, qRgb(10, 200, 30));
    const QImage before = img;
    {
        QPainter p(&img);
        ui::Canvas c(p);
        c.SetRasterOp(ui::RasterOp::Xor);
        c.FillRect({0, 0, 4, 4}, QColor(255, 255, 255));
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 1), qRgb(245, 55, 225));
    {
        QPainter p(&img);
        ui::Canvas c(p);
        c.SetRasterOp(ui::RasterOp::Xor);
        c.FillRect({0, 0, 4, 4}, QColor(255, 255, 255));
    }
    EXPECT_EQ(img, before);
}

TEST(Canvas, ConstantAlphaBlendAndPlainCopy) {
    QImage white(2, 2, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    QImage img = Black(4, 2);
    {
        QPainter p(&img);
        ui::Canvas c(p);
        c.AlphaBlend(white, {0, 0, 2, 2}, {0, 0, 2, 2}, 128);
        c.StretchBlt(white, {2, 0, 4, 2}, {0, 0, 2, 2});
    }
    EXPECT_NEAR(qRed(img.pixel(0, 0)), 128, 2);
    EXPECT_TRUE(IsWhite(img, 3, 1));
}

TEST(Canvas, TextGeometryAndEndEllipsis) {
    GuiApp();
    QImage img = Black(300, 60);
    QPainter p(&img);
    QFont font(QStringLiteral("Arial"), 10);
    p.setFont(font);
    ui::Canvas c(p);
    const QString text = QStringLiteral("Transfiriendo vacaciones en la playa.mp4");
    ui::Rect r{10, 5, 10, 5};
    c.DrawText(text, r, ui::DT_SINGLELINE | ui::DT_CALCRECT, Qt::white);
    EXPECT_NEAR(r.Width(), QFontMetrics(font).horizontalAdvance(text), 2);
    EXPECT_NEAR(r.Height(), QFontMetrics(font).height(), 2);
    EXPECT_EQ(r.left, 10);
    const QString shortened = ui::EndEllipsis(text, font, 80);
    EXPECT_TRUE(shortened.endsWith(QChar(0x2026)) || shortened.endsWith(QStringLiteral("...")));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shortened), 80);
    ui::Rect two{0, 0, 200, 0};
    const int h1 = c.DrawText(QStringLiteral("uno"), two, ui::DT_CALCRECT, Qt::white);
    two = {0, 0, 200, 0};
    const int h2 = c.DrawText(QStringLiteral("uno\ndos"), two, ui::DT_CALCRECT, Qt::white);
    EXPECT_GT(h2, h1); // the line break is honoured
}

} // namespace
