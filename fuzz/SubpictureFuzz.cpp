// Fuzz target: DVD subpicture packets. The first 64 bytes are a palette, the rest is split into
// packets at every 0xFF 0xFF pair; each is decoded and whatever shows is drawn onto a small picture.
#include "SubpictureOverlay.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 64)
        return 0;
    std::array<std::uint32_t, 16> palette{};
    std::memcpy(palette.data(), data, 64);
    codecs::SubpictureOverlay overlay;
    overlay.SetPalette(palette);
    if (FAILED(overlay.Open()))
        return 0;
    codecs::FramePtr picture = codecs::MakeFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = 160;
    picture->height = 120;
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return 0;
    const std::uint8_t* p = data + 64;
    const std::uint8_t* end = data + size;
    std::int64_t time = 0;
    while (p < end) {
        const std::uint8_t* next = p;
        while (next + 1 < end && !(next[0] == 0xFF && next[1] == 0xFF))
            ++next;
        if (next + 1 >= end)
            next = end;
        overlay.Decode(p, int(next - p), time);
        for (std::int64_t t : {time, time + 5'000'000, time + 50'000'000})
            if (overlay.ShowsAt(t))
                overlay.Draw(picture.get(), t);
        time += 10'000'000;
        p = std::min(end, next + 2);
    }
    return 0;
}
