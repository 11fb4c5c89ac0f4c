// The menu picture and its buttons, and the ISO volume identifier of a volume name.
#include "MenuRenderer.h"
#include "VideoImage.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "menu-renderer-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

discengines::MenuDesign Solid(COLORREF background) {
    discengines::MenuDesign d;
    d.backgroundColor = background;
    d.heading.bold = true;
    return d;
}

TEST(MenuRenderer, ButtonsLieInsideTheFrameOnEvenRows) {
    App();
    struct Case {
        bool ntsc;
        std::size_t titles;
        int entrySize;
    } cases[] = {{false, 3, 36}, {true, 3, 36}, {false, 12, 72}, {true, 40, 400}, {false, 1, 1}};
    for (const Case& c : cases) {
        discengines::MenuDesign d = Solid(RGB(0, 0, 0));
        d.entry.size = c.entrySize;
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < c.titles; ++i)
            entries.push_back("Título " + std::to_string(i + 1));
        const QSize frame = discengines::DvdFrameSize(c.ntsc);
        const discengines::RenderedMenu menu = discengines::RenderMenu(d, "MIS VIDEOS", entries, frame);
        SCOPED_TRACE(testing::Message() << c.titles << " titles, size " << c.entrySize << (c.ntsc ? " NTSC" : " PAL"));
        EXPECT_EQ(frame, menu.picture.size());
        ASSERT_EQ(std::min(c.titles, discengines::kMaxMenuEntries), menu.buttons.size());
        for (std::size_t i = 0; i < menu.buttons.size(); ++i) {
            const QRect& b = menu.buttons[i];
            EXPECT_TRUE(QRect(QPoint(0, 0), frame).contains(b)) << i;
            EXPECT_EQ(0, b.top() % 2) << i;
            EXPECT_EQ(0, b.bottom() % 2) << i;
            EXPECT_GT(b.width(), 0) << i;
            if (i > 0) {
                EXPECT_GE(b.top(), menu.buttons[i - 1].top()) << i;
            }
        }
        // The button pictures hold two colours: transparent and the marker.
        const QImage highlight = discengines::ButtonPicture(menu, qRgb(255, 255, 0));
        EXPECT_LE(highlight.colorCount(), 2);
    }
}

TEST(MenuRenderer, BackgroundAndUnknownFace) {
    App();
    discengines::MenuDesign d = Solid(RGB(12, 34, 56));
    d.heading.face = "No Such Face At All";
    d.backgroundImage = "/nonexistent/picture.jpg";
    const discengines::RenderedMenu menu = discengines::RenderMenu(d, "Cabecera", {"uno"}, QSize(720, 576));
    EXPECT_EQ(qRgb(12, 34, 56), menu.picture.pixel(0, 0));
    EXPECT_EQ(qRgb(12, 34, 56), menu.picture.pixel(719, 575));
    // The heading is drawn with the fallback face: white pixels in the upper part.
    int heading = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 720; ++x)
            heading += menu.picture.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(heading, 100);
    EXPECT_FALSE(discengines::EncodePng(menu.picture).empty());
}

TEST(IsoVolumeId, PrintableAsciiCutTo32) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {{"MIS VIDEOS", "MIS VIDEOS"},
                 {"", "DVD_VIDEO"},
                 {"Vídeos", "V_deos"},
                 {"€uro", "_uro"},
                 {"tab\there", "tab_here"},
                 {"0123456789012345678901234567890123456789", "01234567890123456789012345678901"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, discengines::IsoVolumeId(c.name)) << c.name;
}

} // namespace
