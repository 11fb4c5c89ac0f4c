// The clip sources: the audio source's exact conversions and waveform, the video source's
// detector opening and film strip, and the picture cache of both.
#include "RavelinTestSupport.h"

#include "EditingFixtures.h"

namespace {

using namespace ravelin::test;

class SourceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterServer(); }
};

ComPtr<ITimelineSource> AudioOn(FakeAudioClip* clip, HRESULT* created = nullptr) {
    auto as = Make<IAudioSource>(CLSID_AudioSource);
    HRESULT hr = as->Create(static_cast<IAudioBuffer*>(clip));
    if (created)
        *created = hr;
    ComPtr<ITimelineSource> s;
    as->QueryInterface(IID_ITimelineSource, s.GetVoidAddress());
    return s;
}

ComPtr<ITimelineSource> VideoOn(const std::string& path, double length = -1.0) {
    auto vs = Make<IDESVideoSource>(CLSID_DESVideoSource);
    core::Bstr name = core::Bstr::FromUtf8(path);
    vs->OpenFile(name);
    if (length != -1.0)
        vs->SetStreamLength(length);
    ComPtr<ITimelineSource> s;
    vs->QueryInterface(IID_ITimelineSource, s.GetVoidAddress());
    return s;
}

OLE_HANDLE HandleOf(IPicture* p) {
    OLE_HANDLE h = 0;
    p->get_Handle(&h);
    return h;
}

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

TEST(TimeConversions, ExactBothWays) {
    struct Case {
        LONGLONG time, samples, rate;
    };
    for (Case c : {Case{441'000'000, 1'944'810, 44'100}, Case{1, 0, 44'100}, Case{10'000'000, 48'000, 48'000},
                   Case{0, 0, 8'000}}) {
        EXPECT_EQ(ravelin::TimeToSamples(c.time, c.rate), c.samples) << c.time;
        EXPECT_EQ(ravelin::SamplesToTime(c.samples, c.rate), c.time == 1 ? 0 : c.time) << c.samples;
    }
}

TEST_F(SourceTest, AudioCreateTakesFormatAndRefusesBadClips) {
    auto clip = core::MakeCom<FakeAudioClip>();
    clip->length = 1'944'810;
    HRESULT hr = E_FAIL;
    auto s = AudioOn(clip.Get(), &hr);
    ASSERT_EQ(hr, S_OK);
    LONGLONG d = 0;
    s->GetDuration(&d);
    EXPECT_EQ(d, 441'000'000);
    VARIANT_BOOL transitions = VARIANT_TRUE;
    s->SupportsTransitions(&transitions);
    EXPECT_EQ(transitions, VARIANT_FALSE);

    struct Case {
        const char* what;
        long rate;
        short channels;
    };
    for (Case c : {Case{"rate 0", 0, 2}, Case{"negative rate", -44100, 2}, Case{"no channels", 44100, 0}}) {
        auto bad = core::MakeCom<FakeAudioClip>();
        bad->rate = c.rate;
        bad->channels = c.channels;
        auto as = Make<IAudioSource>(CLSID_AudioSource);
        EXPECT_EQ(as->Create(static_cast<IAudioBuffer*>(bad.Get())), E_INVALIDARG) << c.what;
    }
    auto as = Make<IAudioSource>(CLSID_AudioSource);
    auto sink = core::MakeCom<RecordingSink>(); // no IAudioBuffer
    EXPECT_EQ(as->Create(sink.Get()), E_INVALIDARG);
    EXPECT_EQ(as->Create(nullptr), E_INVALIDARG);
    // Without the peak interface there is no waveform.
    auto only = core::MakeCom<BufferOnly>();
    only->channels = 2;
    ASSERT_EQ(as->Create(static_cast<IAudioBuffer*>(only.Get())), S_OK);
    ComPtr<ITimelineSource> src;
    as->QueryInterface(IID_ITimelineSource, src.GetVoidAddress());
    ComPtr<IPicture> pic;
    EXPECT_EQ(src->GetBitmap(0, 10, 40, 20, VARIANT_FALSE, 0, pic.GetAddressOf()), E_INVALIDARG);
}

TEST_F(SourceTest, WaveformLanes) {
    struct Case {
        const char* what;
        short channels;
        std::vector<float> low, high;
        int height;
        // per lane: first and last row drawn
        std::vector<std::pair<int, int>> rows;
    };
    const Case cases[] = {
        {"mono full scale", 1, {-1.0f}, {1.0f}, 42, {{1, 41}}},
        {"mono half", 1, {-0.5f}, {0.5f}, 42, {{11, 31}}},
        {"stereo: sine and silence", 2, {-0.5f, 0.0f}, {0.5f, 0.0f}, 82, {{11, 31}, {61, 61}}},
    };
    const QRgb pen = Rgb(80, 120, 140), white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
    for (const Case& c : cases) {
        auto clip = core::MakeCom<FakeAudioClip>();
        clip->channels = c.channels;
        clip->low = c.low;
        clip->high = c.high;
        auto s = AudioOn(clip.Get());
        ComPtr<IPicture> pic;
        ASSERT_EQ(s->GetBitmap(0, 10'000'000, 400, c.height, VARIANT_FALSE, 0, pic.GetAddressOf()), S_OK)
            << c.what;
        EXPECT_EQ(clip->lastFirst, 0);
        EXPECT_EQ(clip->lastEnd, 44'100);
        QImage img = Rendered(pic.Get(), 400, c.height);
        for (int x : {0, 399})
            for (int y : {0, c.height / 2, c.height - 1})
                EXPECT_EQ(img.pixel(x, y), black) << c.what << " frame at " << x << "," << y;
        for (int y = 1; y < c.height - 1; ++y) {
            bool inLane = false;
            for (auto [top, bottom] : c.rows)
                inLane = inLane || (y >= top && y <= bottom);
            EXPECT_EQ(img.pixel(200, y), inLane ? pen : white) << c.what << " row " << y;
        }
    }
}

TEST_F(SourceTest, WaveformSelectionOverlapAndSizes) {
    auto clip = core::MakeCom<FakeAudioClip>();
    clip->low = {0.0f};
    clip->high = {0.0f};
    auto s = AudioOn(clip.Get());
    ComPtr<IPicture> pic;
    ASSERT_EQ(s->GetBitmap(0, 100, 100, 30, VARIANT_TRUE, 20, pic.GetAddressOf()), S_OK);
    QImage img = Rendered(pic.Get(), 100, 30);
    EXPECT_EQ(img.pixel(1, 5), Rgb(0, 0, 0));                          // second frame of the selection
    EXPECT_EQ(img.pixel(50, 5), Rgb(210, 220, 230));                   // selected background
    EXPECT_EQ(img.pixel(10, 5), Rgb(210 & 192, 220 & 192, 230 & 192)); // darkened overlap
    EXPECT_EQ(img.pixel(19, 5), Rgb(0, 0, 0));                         // its outline
    for (auto [w, h] : {std::pair{0, 30}, std::pair{-5, 30}, std::pair{10, 2}, std::pair{10, 0}}) {
        ComPtr<IPicture> none;
        EXPECT_EQ(s->GetBitmap(0, 100, w, h, VARIANT_FALSE, 0, none.GetAddressOf()), E_INVALIDARG)
            << w << "x" << h;
        EXPECT_FALSE(none);
    }
}

TEST_F(SourceTest, PictureCacheAndKeptPictures) {
    auto clip = core::MakeCom<FakeAudioClip>();
    auto s = AudioOn(clip.Get());
    ComPtr<IPicture> a, b, c;
    ASSERT_EQ(s->GetBitmap(0, 100, 50, 20, VARIANT_FALSE, 0, a.GetAddressOf()), S_OK);
    ASSERT_EQ(s->GetBitmap(0, 100, 50, 20, VARIANT_FALSE, 0, b.GetAddressOf()), S_OK);
    EXPECT_EQ(clip->peakCalls, 1); // same arguments: no drawing
    EXPECT_EQ(HandleOf(a.Get()), HandleOf(b.Get()));
    ASSERT_EQ(s->GetBitmap(0, 100, 50, 20, VARIANT_TRUE, 0, c.GetAddressOf()), S_OK);
    EXPECT_EQ(clip->peakCalls, 2); // the selection alone redraws
    EXPECT_NE(HandleOf(a.Get()), HandleOf(c.Get()));
    // The cache deleted its older bitmap handle; the picture handed out keeps the pixels.
    EXPECT_FALSE(ui::BitmapImage(ui::BitmapFromDword(HandleOf(a.Get()))));
    EXPECT_TRUE(ui::BitmapImage(ui::BitmapFromDword(HandleOf(c.Get()))));
    // The older picture still draws what it showed (white background, not the selection's).
    QImage old = Rendered(a.Get(), 50, 20);
    EXPECT_EQ(old.pixel(25, 2), Rgb(255, 255, 255));
    QImage now = Rendered(c.Get(), 50, 20);
    EXPECT_EQ(now.pixel(25, 2), Rgb(210, 220, 230));
}

TEST_F(SourceTest, FilmStripFramesAndBands) {
    auto s = VideoOn(editing::test::Fixture("rgb.mp4"));
    for (bool selected : {false, true}) {
        ComPtr<IPicture> pic;
        ASSERT_EQ(s->GetBitmap(2'000'000, 28'000'000, 400, 64, selected ? VARIANT_TRUE : VARIANT_FALSE, 0,
                               pic.GetAddressOf()),
                  S_OK);
        QImage img = Rendered(pic.Get(), 400, 64);
        const QRgb background = selected ? Rgb(220, 200, 160) : Rgb(244, 240, 228);
        struct Frame {
            int x;
            int r, g, b;
        };
        for (Frame f : {Frame{4, 255, 0, 0}, Frame{171, 0, 255, 0}, Frame{338, 0, 0, 255}}) {
            for (auto [dx, dy] : {std::pair{0, 0}, std::pair{57, 43}, std::pair{29, 22}}) {
                QColor px(img.pixel(f.x + dx, 10 + dy));
                EXPECT_NEAR(px.red(), f.r, 12) << f.x << "+" << dx;
                EXPECT_NEAR(px.green(), f.g, 12) << f.x << "+" << dx;
                EXPECT_NEAR(px.blue(), f.b, 12) << f.x << "+" << dx;
            }
            EXPECT_EQ(img.pixel(f.x - 1, 30), background) << "left of the frame at " << f.x;
            EXPECT_EQ(img.pixel(f.x + 58, 30), background) << "right of the frame at " << f.x;
            EXPECT_EQ(img.pixel(f.x + 10, 9), background) << "above the frame at " << f.x;
            EXPECT_EQ(img.pixel(f.x + 10, 54), background) << "below the frame at " << f.x;
        }
        for (int y : {0, 32, 63}) {
            EXPECT_EQ(img.pixel(0, y), Rgb(0, 0, 0));
            EXPECT_EQ(img.pixel(399, y), Rgb(0, 0, 0));
            EXPECT_EQ(img.pixel(1, y) == Rgb(0, 0, 0), selected) << y;
        }
        // The perforation bands repeat their 8-pixel tile along both edges.
        for (int x = 2; x < 390; x += 37) {
            EXPECT_EQ(img.pixel(x, 3), img.pixel(x + 8, 3));
            EXPECT_EQ(img.pixel(x, 59), img.pixel(x + 8, 59));
            EXPECT_EQ(img.pixel(x, 3), img.pixel(x, 59));
        }
        EXPECT_NE(img.pixel(4, 4), img.pixel(4, 0)); // a hole in the band
    }
}

TEST_F(SourceTest, FilmStripFrameCountByWidth) {
    auto s = VideoOn(editing::test::Fixture("rgb.mp4"));
    // Frames are 58 x 44 at a height of 64: one below 116 pixels, two below 174, three above.
    struct Case {
        int width;
        std::vector<int> frameLefts;
    };
    const Case cases[] = {{100, {4}},
                          {116, {4}},
                          {150, {4, 150 - 58 - 4}},
                          {174, {4, 174 - 58 - 4}},
                          {190, {4, (190 - 58) / 2, 190 - 58 - 4}}};
    for (const Case& c : cases) {
        ComPtr<IPicture> pic;
        ASSERT_EQ(s->GetBitmap(2'000'000, 28'000'000, c.width, 64, VARIANT_FALSE, 0, pic.GetAddressOf()),
                  S_OK);
        QImage img = Rendered(pic.Get(), c.width, 64);
        int frames = 0;
        for (int x = 2; x < c.width - 2; ++x)
            if (img.pixel(x, 32) != Rgb(244, 240, 228) && img.pixel(x - 1, 32) == Rgb(244, 240, 228))
                ++frames;
        EXPECT_EQ(frames, int(c.frameLefts.size())) << c.width;
        for (int left : c.frameLefts)
            EXPECT_NE(img.pixel(left + 2, 32), Rgb(244, 240, 228)) << c.width << " frame at " << left;
    }
}

TEST_F(SourceTest, FilmStripWithoutRoomForFramesAndWithOverlap) {
    auto s = VideoOn(editing::test::Fixture("rgb.mp4"));
    ComPtr<IPicture> pic;
    ASSERT_EQ(s->GetBitmap(0, 10'000'000, 100, 20, VARIANT_FALSE, 0, pic.GetAddressOf()), S_OK); // F = 0
    QImage img = Rendered(pic.Get(), 100, 20);
    EXPECT_EQ(img.pixel(50, 10), Rgb(244, 240, 228));
    ComPtr<IPicture> over;
    ASSERT_EQ(s->GetBitmap(0, 10'000'000, 400, 64, VARIANT_FALSE, 40, over.GetAddressOf()), S_OK);
    QImage o = Rendered(over.Get(), 400, 64);
    EXPECT_EQ(o.pixel(39, 40), Rgb(0, 0, 0));                        // outline of the covered part
    EXPECT_EQ(o.pixel(2, 50), Rgb(244 & 192, 240 & 192, 228 & 192)); // darkened background
    EXPECT_NE(o.pixel(12, 20), Rgb(255, 0, 255)); // the transition mark is transparent where magenta
}

TEST_F(SourceTest, VideoSourceOpensTheDetectorWhenNeeded) {
    auto s = VideoOn(editing::test::Fixture("rgb.mp4"));
    LONGLONG d = 0;
    ASSERT_EQ(s->GetDuration(&d), S_OK); // never given a length: the detector is opened
    EXPECT_NEAR(double(d), 30'000'000.0, 400'000.0);
    ComPtr<IDESVideoSource> vs;
    s->QueryInterface(IID_IDESVideoSource, vs.GetVoidAddress());
    ULONG types = 0;
    ASSERT_EQ(vs->GetStreamTypes(&types), S_OK);
    EXPECT_EQ(types, RAVELIN_STREAM_VIDEO);
    VARIANT_BOOL tr = 0;
    s->SupportsTransitions(&tr);
    EXPECT_EQ(tr, 1);
    // A given length is used as it stands, truncated to 100-ns units.
    auto given = VideoOn("/no/such/file.mp4", 2.00000009);
    ASSERT_EQ(given->GetDuration(&d), S_OK);
    EXPECT_EQ(d, 20'000'000);
    // No video stream, or no file: E_FAIL from the calls that need the detector.
    for (std::string path : {editing::test::Fixture("tone.wav"), std::string("/no/such/file.mp4")}) {
        auto bad = VideoOn(path);
        ComPtr<IPicture> pic;
        EXPECT_EQ(bad->GetBitmap(0, 10, 400, 64, VARIANT_FALSE, 0, pic.GetAddressOf()), E_FAIL) << path;
        EXPECT_EQ(bad->GetDuration(&d), E_FAIL) << path;
    }
}

TEST_F(SourceTest, DuplicatesCarryTheirSettings) {
    auto vs = VideoOn("/clips/a.mp4", 4.5);
    std::int32_t tr = 7;
    vs->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&tr), 4);
    ComPtr<ITimelineSource> copy;
    ASSERT_EQ(vs->Duplicate(copy.GetAddressOf()), S_OK);
    LONGLONG d = 0;
    copy->GetDuration(&d);
    EXPECT_EQ(d, 45'000'000);
    core::Bstr name;
    copy->GetSourceFilename(&name);
    EXPECT_EQ(name.ToUtf8(), "/clips/a.mp4");
    std::int32_t got = 0;
    EXPECT_EQ(copy->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&got), 4), S_OK);
    EXPECT_EQ(got, 7);
}

} // namespace
