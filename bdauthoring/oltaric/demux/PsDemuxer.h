// CPsDemuxer: splits an MPEG-2 program stream (VOB/MPG) into "<BDFolder>/VID.ES" (video stream
// 0xE0) and "<BDFolder>/AUD.ES" (one audio substream of private stream 1: the first AC-3, DTS
// or LPCM substream met; other audio substreams and sub-pictures are skipped). DVD LPCM is
// written as a WAV file with its own rate, sample size and channels. Every length is checked.
//
// Threads: the job's worker thread; the abort flag is read between packs.
#pragma once

#include "Worker.h"

#include <cstdint>
#include <string>

namespace oltaric {

constexpr std::int32_t kPsInputStarts = 1122;
constexpr std::int32_t kPsInputNotOpened = 4901;

class CPsDemuxer : public CWorker {
public:
    // 0 done (audioFound: AUD.ES holds the chosen substream), 99 failed, 100 cancelled.
    int Run(const std::string& input, const std::string& folder, bool& audioFound);

    // The substream taken into AUD.ES (0x80-0x8F, 0xA0-0xA7), or -1.
    int m_ChosenSubstream = -1;
};

} // namespace oltaric
