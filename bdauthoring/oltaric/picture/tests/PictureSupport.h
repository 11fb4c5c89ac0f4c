// Picture fixtures of the still-picture tests, made once per run with FFmpeg and ImageMagick, and
// the comparisons with FFmpeg's own reading and decoding.
#pragma once

#include "MuxTestSupport.h"
#include "TestUtil.h"

#include <cstdlib>
#include <string>

namespace picturetest {

// A picture of FFmpeg's test pattern of the given size, written by `tail` (an ffmpeg output
// option list, or "| convert - OPTIONS" to pass it through ImageMagick with OPTIONS).
inline std::string Pattern(const std::string& name, int w, int h, const std::string& tail) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::string source = "ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size + " -frames:v 1 ";
    if (tail.rfind("| convert", 0) == 0) {
        std::string options = tail.substr(std::string("| convert - ").size());
        return muxtest::Fixture(name, source + "-f image2pipe -c:v png - | convert png:- " + options + "{out}");
    }
    return muxtest::Fixture(name, source + tail + " -f image2 {out}");
}

inline std::string ColourJpeg() { return Pattern("still-1920x1080.jpg", 1920, 1080, "-q:v 2"); }
inline std::string GreyJpeg() { return Pattern("still-1280x720-grey.jpg", 1280, 720, "-pix_fmt gray -q:v 2"); }
inline std::string Bmp54() { return Pattern("still-720x576-bmp3.bmp", 720, 576, "| convert - BMP3:"); }
inline std::string BmpV5() { return Pattern("still-2400x1800-v5.bmp", 2400, 1800, "| convert - BMP:"); }
inline std::string BmpBitFields() {
    return Pattern("still-320x240-565.bmp", 320, 240, "| convert - -define bmp:subtype=RGB565 BMP:");
}

// Luma PSNR (dB) of the first picture of `decoded` (read by ffmpeg with `inputOptions`) against
// `source` fitted by FFmpeg's own filters: scaled to w x h (nearest samples, only when it differs
// from the source size) and centred on black in 1920 x 1080; 0 when ffmpeg gave no figure.
inline double LumaPsnr(const std::string& decoded, const std::string& inputOptions, const std::string& source,
                       int w, int h, const std::string& frameSelect = "") {
    std::string ref = "[1]scale=" + std::to_string(w) + ":" + std::to_string(h) +
                      ":in_range=pc:out_range=tv:out_color_matrix=bt601:flags=neighbor,format=yuv420p,"
                      "pad=1920:1080:(ow-iw)/2:(oh-ih)/2:color=black[ref]";
    std::string filter = ref + ";[0]" + (frameSelect.empty() ? "" : frameSelect + ",") +
                         "format=yuv420p[a];[a][ref]psnr";
    auto out = testutil::Run("ffmpeg -hide_banner -nostats " + inputOptions + " -i '" + decoded + "' -i '" + source +
                             "' -lavfi \"" + filter + "\" -frames:v 1 -f null - 2>&1");
    auto at = out.text.find("PSNR y:");
    if (at == std::string::npos)
        return 0;
    return std::atof(out.text.c_str() + at + 7);
}

} // namespace picturetest
