// bd_video_headers_fuzz: arbitrary bytes as a video elementary stream's headers: the AVC sequence
// and picture parameter sets and slice headers (alone and through the range check that source
// verification runs), and the MPEG-2 and VC-1 sequence header readers and checks. Runs in memory.
#include "ClipRecords.h"
#include "mux/AvcSyntax.h"
#include "mux/VideoHeaderCheck.h"
#include "mux/VideoHeaders.h"

#include <cstdint>
#include <span>

using namespace oltaric;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    for (VideoCoding c : {VideoCoding::Avc, VideoCoding::Mpeg2, VideoCoding::Vc1})
        FindBadVideoHeaderField(in, c);
    const AvcSps sps = ParseAvcSpsNal(in);
    ClipProgramInfo info{};
    if (sps.ok)
        ApplyAvcSps(sps, info);
    ParseAvcPpsNal(in);
    ParseAvcSliceHeader(in, sps, size > 0 && (data[0] & 1));
    ParseAvcSps(in, info);
    ParseMpeg2SequenceHeader(in, info);
    ParseVc1SequenceHeader(in, info);
    return 0;
}
