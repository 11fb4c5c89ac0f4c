// Whether a file can be a DVD-Video title as it stands: an MPEG-2 program stream with MPEG-2
// video at 720x576 and 25 frames/s (PAL) or 720x480 and 29.97 frames/s (NTSC), and audio in
// AC-3, MPEG audio or LPCM. Read with libavformat through the codec engine's hardened demuxer.
#pragma once

#include <string>

namespace discengines {

// Empty when the file fits the video system, else the reason in the program's language.
std::string CheckDvdTitle(const std::string& file, bool ntsc);

} // namespace discengines
