// bd_subtitle_text_fuzz: arbitrary bytes as a bitmap subtitle script and as an SRT file; every
// accepted script or SRT must have its times in order, and every cue's dialog segment must be
// well formed or refused.
#include "SrtReader.h"
#include "SubtitleScript.h"
#include "TextStSegments.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace oltaric;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    BitmapSubtitleScript script;
    int line = 0;
    if (ParseSubtitleScript(text, script, line) == 0) {
        for (std::size_t i = 0; i < script.subtitles.size(); ++i)
            if (script.subtitles[i].end <= script.subtitles[i].start ||
                (i && script.subtitles[i].start < script.subtitles[i - 1].end))
                std::abort();
    }
    std::vector<SrtCue> cues;
    if (ParseSrt(text, cues, line) == 0) {
        for (std::size_t i = 0; i < cues.size(); ++i) {
            if (cues[i].endMs <= cues[i].startMs || (i && cues[i].startMs < cues[i - 1].endMs))
                std::abort();
            auto seg = DialogPresentationSegment(1048560 + std::uint64_t(cues[i].startMs) * 90,
                                                 1048560 + std::uint64_t(cues[i].endMs) * 90, cues[i].runs);
            if (!seg.empty() && std::size_t(seg[1] << 8 | seg[2]) + 3 != seg.size())
                std::abort();
        }
    }
    return 0;
}
