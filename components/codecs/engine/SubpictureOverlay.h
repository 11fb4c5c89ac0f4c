// SubpictureOverlay: decodes DVD subpicture packets with libavcodec's DVD subtitle decoder and
// draws the one showing at a picture's time onto a yuv420p picture (alpha-blended, BT.601).
// The programme chain's palette (16 colours, 0x00YYCrCb as the disc stores them) gives the
// colours; without one the decoder's grey guess is used.
// One thread at a time.
#pragma once

#include "AvPtr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace codecs {

class SubpictureOverlay {
public:
    SubpictureOverlay() = default;
    ~SubpictureOverlay();
    SubpictureOverlay(const SubpictureOverlay&) = delete;
    SubpictureOverlay& operator=(const SubpictureOverlay&) = delete;

    void SetPalette(const std::array<std::uint32_t, 16>& yCrCb) { palette_ = yCrCb; }
    // Opens the decoder (again); the pictures shown so far are forgotten.
    HRESULT Open();
    void Close();
    bool IsOpen() const { return ctx_ != nullptr; }

    // One subpicture packet, its time in 100 ns units (AV_NOPTS_VALUE: after the last one).
    // A damaged packet is skipped (S_FALSE).
    HRESULT Decode(const std::uint8_t* data, int size, std::int64_t time);
    bool ShowsAt(std::int64_t time) const;
    // Draws what shows at `time` onto the picture (yuv420p); nothing when none shows.
    void Draw(AVFrame* picture, std::int64_t time) const;

    // The palette as the decoder's "palette" option text ("rrggbb,..." 16 times).
    static std::string PaletteOption(const std::array<std::uint32_t, 16>& yCrCb);

private:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<std::uint8_t> pixels;          // palette indexes, w * h
        std::array<std::uint32_t, 256> colours{}; // ARGB
    };
    struct Shown {
        std::int64_t start = 0;
        std::int64_t end = -1; // -1: until the next one
        std::vector<Rect> rects;
    };

    CodecContextPtr ctx_;
    std::optional<std::array<std::uint32_t, 16>> palette_;
    std::vector<Shown> shown_; // in time order, a few at most
    std::int64_t last_ = 0;
};

} // namespace codecs
