// The preset and bit-rate tables of the encoder components: what the preset values, bit-rate
// indexes and flags given through the parameter interface select (see docs/components.md).
#pragma once

#include "EncoderSettings.h"

#include <array>

namespace codecs {

// MPEG audio (Layer 2) bit rates in kbit/s, selected by index 0-13.
inline constexpr std::array<int, 14> kMpegAudioKbit{32,  48,  56,  64,  80,  96,  112,
                                                    128, 160, 192, 224, 256, 320, 384};
// AAC bit rates in kbit/s, selected by index 0-27.
inline constexpr std::array<int, 28> kAacKbit{6,   7,   8,   10,  12,  14,  16,  20,  24,  28,
                                              32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                              192, 224, 256, 320, 384, 448, 512, 1024};

// MPEG-2 video. Preset 4: DVD (9.8 Mbit/s peak, 1.75 Mbit VBV, GOP 15 at 25 fps / 18 at 29.97,
// 4:3); preset 27: MP@HL for Blu-ray; anything else: MP@ML at the given rate. `fps` is the rate
// the encoder will see.
VideoEncoderSettings Mpeg2VideoPreset(int preset, int kbit, AVRational fps);
// AVC through libx264. Presets: 15 iPod and 0 iPhone: baseline 3.0; 10 handheld console: main
// 3.0; 5 games console: high 4.1; anything else: high, level chosen by x264.
VideoEncoderSettings AvcPreset(int preset, std::int64_t bitsPerSecond);
// MPEG-4 Part 2. Preset 33: H.263 at the sizes H.263 knows (128x96, 176x144, 352x288,
// 704x576, 1408x1152), MPEG-4 Part 2 at any other size; anything else: MPEG-4 Part 2.
VideoEncoderSettings Mpeg4Part2Preset(int preset, std::int64_t bitsPerSecond);
// The DivX compressor: MPEG-4 Part 2 with the "DX50" four-character code.
VideoEncoderSettings DivxPreset();
// DV: 720x576 at 25 fps 4:2:0 (PAL) or 720x480 at 30000/1001 4:1:1 (NTSC), scaled and
// rate-converted inside.
VideoEncoderSettings DvPreset(bool ntsc);
// Windows Media Video 8 for the ASF writer at the profile's size, VBR quality 97 as qscale 3.
VideoEncoderSettings Wmv2Preset(int width, int height);

// First index of a bit-rate list whose value is at least `kbit`, the last index when none is.
int BitrateIndex(const int* list, int count, int kbit);

AudioEncoderSettings Mp2Preset(int bitrateIndex);
AudioEncoderSettings AacPreset(int bitrateIndex);
// Windows Media Audio 2 at 64 kbit/s, 44.1 kHz stereo (the profile template's stream).
AudioEncoderSettings Wmav2Preset();

} // namespace codecs
