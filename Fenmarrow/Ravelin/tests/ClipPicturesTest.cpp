// The drawing of the clip pictures on its own: which frames a film strip asks for and where, and
// strips without room for frames or without a video height.
#include "ClipPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Asked {
    LONGLONG time;
    int width, height;
};

TEST(FilmStripDrawing, FramesAskedByWidthAndSize) {
    struct Case {
        const char* what;
        int width, height, videoWidth, videoHeight;
        std::vector<Asked> want;
    };
    const Case cases[] = {
        {"three frames", 400, 64, 320, 240, {{100, 58, 44}, {300, 58, 44}, {200, 58, 44}}},
        {"two frames", 150, 64, 320, 240, {{100, 58, 44}, {300, 58, 44}}},
        {"one frame", 116, 64, 320, 240, {{100, 58, 44}}},
        {"no frame height", 400, 20, 320, 240, {}},
        {"negative frame height", 400, 10, 320, 240, {}},
        {"no video height", 400, 64, 320, 0, {}},
        {"no video width", 400, 64, 0, 240, {}},
    };
    for (const Case& c : cases) {
        std::vector<Asked> asked;
        auto frames = [&](LONGLONG t, int w, int h) {
            asked.push_back({t, w, h});
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(Qt::red);
            return img;
        };
        QImage img = ravelin::DrawFilmStrip(frames, 100, 300, c.width, c.height, c.videoWidth, c.videoHeight,
                                            false, 0);
        ASSERT_EQ(img.size(), QSize(c.width, c.height)) << c.what;
        ASSERT_EQ(asked.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].time, c.want[i].time) << c.what;
            EXPECT_EQ(asked[i].width, c.want[i].width) << c.what;
            EXPECT_EQ(asked[i].height, c.want[i].height) << c.what;
        }
        // Background, lines and bands are there in every case.
        EXPECT_EQ(img.pixel(0, c.height / 2), qRgb(0, 0, 0)) << c.what;
        EXPECT_EQ(img.pixel(c.width - 1, c.height / 2), qRgb(0, 0, 0)) << c.what;
        if (c.want.empty() && c.height > 16) {
            EXPECT_EQ(img.pixel(c.width / 2, c.height / 2), qRgb(244, 240, 228)) << c.what;
        }
    }
}

TEST(FilmStripDrawing, AFrameThatCannotBeHadKeepsTheBackground) {
    auto none = [](LONGLONG, int, int) { return QImage(); };
    QImage img = ravelin::DrawFilmStrip(none, 0, 10, 400, 64, 320, 240, true, 0);
    EXPECT_EQ(img.pixel(30, 30), qRgb(220, 200, 160));
}

TEST(WaveformDrawing, ShortPeakArraysDrawSilence) {
    // Fewer values than columns: the missing columns draw the zero line, never past the array.
    std::vector<float> peaks{-1.0f, 1.0f};
    QImage img = ravelin::DrawWaveform(peaks, 10, 22, 1, false, 0);
    EXPECT_EQ(img.pixel(0, 5), qRgb(0, 0, 0)); // the frame
    EXPECT_EQ(img.pixel(8, 11), qRgb(80, 120, 140));
    EXPECT_EQ(img.pixel(8, 5), qRgb(255, 255, 255));
}

} // namespace
