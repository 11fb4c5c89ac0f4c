// CTsDemuxer: splits an MPEG transport stream (188-byte packets) into "<BDFolder>/VID.ES" and
// "<BDFolder>/AUD.ES", taking the video and audio PIDs from the stream's PMT and the PES
// payloads from the first key packet of the video on. Every adaptation field and PES header
// length is checked against the packet.
//
// Threads: the job's worker thread; the abort flag is read between packets.
#pragma once

#include "Worker.h"

#include <cstdint>
#include <string>

namespace oltaric {

class CTsDemuxer : public CWorker {
public:
    // videoType 0x02 (MPEG-2) or 0x1B (AVC). 0 done (audioFound tells whether AUD.ES has
    // audio), 99 failed (status posted), 100 cancelled.
    int Run(const std::string& input, const std::string& folder, std::uint8_t videoType, bool& audioFound);
};

constexpr std::int32_t kTsInputStarts = 1100;
constexpr std::int32_t kDemuxInProcess = 1702;
constexpr std::int32_t kTsInputNotOpened = 1910;
constexpr std::int32_t kNoISlice = 1932;
constexpr std::int32_t kNoIFrame = 1933;

// "<folder>/VID.ES" and "<folder>/AUD.ES".
std::string VideoEsPath(const std::string& folder);
std::string AudioEsPath(const std::string& folder);

} // namespace oltaric
