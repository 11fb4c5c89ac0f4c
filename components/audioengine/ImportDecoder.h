// ImportDecoder: what an import filter's task runs on its worker: one file decoded to interleaved
// floats, block by block. The two filters differ only in their decoder (libsndfile, FFmpeg).
#pragma once

#include "core/HResult.h"

#include <memory>
#include <string>
#include <vector>

namespace audioengine {

struct DecodedFormat {
    long rate = 0;
    short channels = 0;
    short sampleType = 0; // AudioSampleType of the source's samples
};

class ImportDecoder {
public:
    virtual ~ImportDecoder() = default;
    // Opens the file: S_OK with the format known, a failure when it cannot be decoded.
    virtual HRESULT Open(const std::string& path) = 0;
    const DecodedFormat& Format() const { return format_; }
    // Replaces `out` with the next decoded frames (interleaved floats); S_FALSE at the end (out
    // empty), a failure for a damaged file.
    virtual HRESULT Read(std::vector<float>& out) = 0;
    // How far the decode is, 0 to 1 (0 when it cannot tell).
    virtual float Progress() const = 0;

protected:
    DecodedFormat format_;
};

// libsndfile: WAV, AIFF, FLAC and Ogg Vorbis only.
std::unique_ptr<ImportDecoder> MakeSndFileDecoder();
// libavformat, libavcodec and libswresample: any file whose best audio stream decodes and which
// holds no video (cover pictures aside).
std::unique_ptr<ImportDecoder> MakeFFmpegDecoder();

} // namespace audioengine
