// CLAMEWriterFilter ("LAME Writer"): encodes the audio it receives to an MP3 file through the
// encoder's "be" interface (LameEncoder.h).
//
// Class identifier: CLSID_LAMEWriterFilter {9B9AB9AE-B038-40DB-9DEF-3EBC150CE126}.
// Pins: "Input" (identifier "In"), input, MEDIATYPE_Audio with a WAVEFORMATEX block, PCM of 8,
// 16, 24 or 32 bits or 32-bit float, one or two channels; widths other than 16 bits are
// converted to 16-bit samples before encoding.
// Threads: OnStartStreaming/OnStopStreaming on the control thread, DoRenderSample on the
// upstream streaming thread; the renderer base serialises them under its receive lock, which
// guards the stream, the buffers and the file.
// Samples: never kept; the caller owns them whether encoding succeeds or fails.
// Failures: a file that cannot be created or an encoder that refuses the format fails the
// start; an encoder or write failure fails the sample (EC_ERRORABORT from the renderer base);
// failures while finishing the file at stop are posted as EC_ERRORABORT.
#pragma once

#include "FileSinkRenderer.h"
#include "LameEncoder.h"
#include "OutputFile.h"

#include <vector>

namespace wexbridge {

class CLAMEWriterFilter : public CFileSinkRenderer {
public:
    CLAMEWriterFilter();

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

    // 16-bit values waiting for a whole chunk (for tests).
    std::size_t PendingValues() const { return pending_; }
    DWORD ChunkValues() const { return chunk_; }

private:
    static constexpr HRESULT kEncoderFailure = HRESULT(0xFFFFFFFFu);
    HRESULT EncodePending();
    void CloseStream();

    BE_CONFIG config_;
    WAVEFORMATEX format_{};
    OutputFile file_;
    HBE_STREAM stream_ = nullptr;
    DWORD chunk_ = 0;
    std::vector<BYTE> mp3_;
    std::vector<SHORT> pcm_;
    std::size_t pending_ = 0;
    std::vector<float> work_;
    std::vector<BYTE> partialFrame_; // bytes of an input frame split across samples
};

} // namespace wexbridge
