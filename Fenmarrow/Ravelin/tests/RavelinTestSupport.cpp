// Support of the engine's tests.
#include "TestServers.h"
#include "RavelinTestSupport.h"

#include <QPainter>

#include <cstdlib>

namespace ravelin::test {

void RegisterServer() {
    static const bool once = suitetest::RegisterServers({"libRavelin.so"});
    ASSERT_TRUE(once);
}

ComPtr<ITimelineTrack> MakeTrack(const GUID& type) {
    ComPtr<ITimelineTrack> t = Make<ITimelineTrack>(CLSID_TimelineTrack);
    t->SetTrackType(type);
    return t;
}

ComPtr<ITimelineSource> Fixed(LONGLONG duration, bool fails) {
    auto s = core::MakeCom<FixedSource>();
    s->duration = duration;
    s->durationFails = fails;
    return ComPtr<ITimelineSource>(s.Get());
}

HRESULT FakeAudioClip::GetPeaks(LONGLONG first, LONGLONG end, SAFEARRAY* peaks) {
    ++peakCalls;
    lastFirst = first;
    lastEnd = end;
    void* raw = nullptr;
    if (FAILED(SafeArrayAccessData(peaks, &raw)))
        return E_FAIL;
    float* out = static_cast<float*>(raw);
    const std::size_t count = peaks->rgsabound[0].cElements;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        std::size_t c = (i / 2) % std::size_t(channels);
        out[i] = low[c];
        out[i + 1] = high[c];
    }
    SafeArrayUnaccessData(peaks);
    return S_OK;
}

QImage Rendered(IPicture* picture, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    LONG hmW = 0, hmH = 0;
    picture->get_Width(&hmW);
    picture->get_Height(&hmH);
    QPainter p(&img);
    ui::Canvas c(p);
    EXPECT_EQ(picture->Render(&c, 0, 0, width, height, 0, hmH, hmW, -hmH, nullptr), S_OK);
    return img;
}

} // namespace ravelin::test
