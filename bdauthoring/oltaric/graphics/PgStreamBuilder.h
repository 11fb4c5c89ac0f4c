// CPGStreamBuilder: the title's bitmap subtitles as a presentation-graphics stream. The
// subtitle script (Subtitle_File_0) is read and checked whole; then every subtitle becomes a
// showing display set (composition at epoch start with one object, window, palette, object,
// end) at its start and a clearing set (composition with no object, window, end) at its end,
// cut into PID 0x1200 transport packets. The packets go with their 27 MHz arrival times (the
// composition's PTS x 300 - 12,000,000, then 846 a packet, never going back) into
// "<BDFolder>/SUB.MPG" through IntermediatePacketWriter, written aside and renamed when
// complete; a failed build leaves no SUB.MPG. Registered as ThePgStreamStep.
//
// Threads: one build at a time per object, on the job's worker thread; the abort flag is read
// once per subtitle.
#pragma once

#include "AuthoringJob.h"
#include "GraphicsPalette.h"
#include "GraphicsPes.h"
#include "SubtitleScript.h"
#include "Worker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oltaric {

// Colours a subtitle picture may have before it is reduced by the quantiser.
constexpr int kMaxSubtitleColours = 252;

struct TimedPacket {
    std::uint64_t arrival = 0; // 27 MHz
    TsPacket packet{};
};

// The subtitle's position in the frame: x by the alignment (centre, 80 pixels from the left,
// 80 from the right, otherwise 0), y 80 pixels above the bottom, moved inside the frame when the
// margin does not fit. 0, or 4911 when the picture is wider or higher than the frame.
int PlaceSubtitle(int alignment, int frameWidth, int frameHeight, int width, int height, int& x, int& y);
// The frame period of a BD frame-rate code in 90 kHz ticks (0 for an unknown code).
std::uint32_t SubtitleFramePeriod(int frameRateCode);

// The parameters of one subtitle's display sets.
struct DisplaySetInput {
    int frameWidth = 1920, frameHeight = 1080, frameRateCode = 1;
    std::uint32_t start = 0, end = 0; // 90 kHz, with the clip's offset
    int x = 0, y = 0;
    bool clear = true; // false when the next subtitle starts as this one ends
};

// Appends both display sets of `picture` to `out`; `composition` and `counter` run on.
// `lastArrival` is the arrival time of the previous packet (0 before the first).
void AppendDisplaySets(const DisplaySetInput& in, const IndexedPicture& picture, std::uint16_t& composition,
                       std::uint8_t& counter, std::uint64_t& lastArrival, std::vector<TimedPacket>& out);

class CPGStreamBuilder : public CWorker {
public:
    // 0 when SUB.MPG was written (or the build was cancelled), -1 on failure (status posted).
    int Build(int titleIndex, const AuthoringJob& job, int width, int height, std::uint32_t startTime,
              int frameRateCode);

private:
    int Run(const AuthoringJob& job, const std::string& script, int width, int height, std::uint32_t startTime,
            int frameRateCode, const std::string& partPath);
    int Fail(int code, const std::string& detail) const;
};

// The ThePgStreamStep signature over CPGStreamBuilder.
int RunPgStreamBuilder(const CWorker& worker, const AuthoringJob& job, int titleIndex, int width, int height,
                       std::uint32_t startPts, int frameRateCode);

} // namespace oltaric
