// CIGStreamBuilder: a title's buttons and button pictures as one Interactive Graphics display
// set on PID 0x1400 (ICS with one page, the page's PDS, the objects' ODSs, END), built in
// memory. Every picture comes through the picture reader and must lie inside the 1920 x 1080
// graphics plane where its buttons place it. The display set is decoded at
// S - max(5 frame periods, the objects' decoding time); S moves later by whole frame periods
// until every packet of the set can arrive (one packet slot each, from `arrivalStart`) before
// that time. BuildClip makes the IG-only clip of the always-on and pop-up menus (application
// type 5) with its clip information and backup copy.
//
// Threads: created, called and deleted on the job's worker thread; the abort flag is read
// between pictures.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "GraphicsPes.h"
#include "Worker.h"

#include <cstdint>
#include <vector>

namespace oltaric {

struct IgDisplaySet {
    std::vector<TsPacket> packets;
    std::uint32_t startPts = 0; // the ICS's presentation time (S, after any move)
    std::uint32_t dts = 0;      // the display set's decoding time
    std::uint32_t endPts = 0;   // the END's presentation time (the last object's)
};

class CIGStreamBuilder : public CWorker {
public:
    // The END's presentation time (0 without pictures), or -1 on failure (status posted) or
    // cancel (Aborted() then says so).
    std::int64_t BuildSegments(int titleIndex, const AuthoringJob& job, std::uint32_t startPts, int frameRateCode,
                               int streamModel, std::uint64_t arrivalStart, IgDisplaySet& out);
    // 0 built; -1 the segments failed; 99 a video option is missing or a file failed; 100
    // cancelled. A failure removes the clip and its clip information.
    int BuildClip(int titleIndex, const AuthoringJob& job, std::uint32_t startPts, int streamModel,
                  ClipProgramInfo& info);

private:
    int WriteClip(int titleIndex, const AuthoringJob& job, std::uint32_t startPts, int streamModel,
                  ClipProgramInfo& info);
    int FailWrite(const std::string& path) const;
};

} // namespace oltaric
