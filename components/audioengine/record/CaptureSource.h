// CaptureSource: one opened input ("FORMAT:URL") decoded and converted to interleaved floats at a
// chosen rate and channel count. Live devices deliver as they capture; "lavfi" and "file" inputs
// are paced to the wall clock from the first read. Blocks the input lost (a gap of more than one
// block in its time stamps, as a device overrun leaves) are counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audioengine {

class CaptureSource {
public:
    // Null with `why` (Spanish) when the input cannot be opened or has no audio.
    static std::unique_ptr<CaptureSource> Open(const std::string& input, int rate, int channels, std::string* why);
    virtual ~CaptureSource() = default;
    // Fills `block` with the next `floats` interleaved samples (whole frames); false when the
    // input failed or a read waited longer than the timeout.
    virtual bool Read(std::vector<float>& block, int floats) = 0;
    // Blocks of the output format missing between the input's time stamps since the first second
    // of input (the first second is left out: a device's first packets carry the times they were
    // read at, not captured at).
    virtual std::int64_t LostBlocks() const = 0;
};

} // namespace audioengine
