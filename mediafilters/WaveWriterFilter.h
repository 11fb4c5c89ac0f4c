// CWaveWriterFilter ("Wave Writer"): writes the PCM or float audio it receives as a RIFF WAVE file.
//
// Class identifier: CLSID_WaveWriterFilter {A3692B98-5DB9-48E5-8CFF-072C78206A01}.
// Pins: "Input" (identifier "In"), input, MEDIATYPE_Audio with a WAVEFORMATEX block, format
// tag 1 (PCM) or 3 (IEEE float).
// Threads: SetFileName on the application's thread; OnStartStreaming/OnStopStreaming on the
// control thread; DoRenderSample on the upstream streaming thread (the renderer base serialises
// them under its receive lock, which guards file_ and dataBytes_).
// Samples: never kept; the caller owns them whether writing succeeds or fails.
// Failures: a file that cannot be created fails the start (E_FAIL); a failed write, or data that
// would take the file past the 4 GiB the RIFF sizes can describe, fails the sample, which makes
// the renderer base post EC_ERRORABORT; a failed header write at stop is posted the same way.
#pragma once

#include "FileSinkRenderer.h"
#include "OutputFile.h"

namespace wexbridge {

class CWaveWriterFilter : public CFileSinkRenderer {
public:
    CWaveWriterFilter();

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

    // The 44-byte header for `dataBytes` of audio in `format` (RIFF size counts the pad byte of an
    // odd-length data chunk).
    static std::vector<std::uint8_t> MakeHeader(const WAVEFORMATEX& format, std::uint32_t dataBytes);
    // Largest data chunk a RIFF file can describe.
    static constexpr unsigned long long kMaxDataBytes = 0xFFFFFFFFull - 36 - 1;

private:
    WAVEFORMATEX format_{};
    OutputFile file_;
    unsigned long long dataBytes_ = 0;
};

} // namespace wexbridge
