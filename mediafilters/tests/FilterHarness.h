// A small test bench for the filters without a graph manager: a push source that delivers given
// chunks, a renderer that captures what reaches it, and helpers to connect and run a chain.
#pragma once

#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace wbtest {

struct Chunk {
    std::vector<BYTE> bytes;
    REFERENCE_TIME start = -1; // -1: no times
    REFERENCE_TIME stop = -1;
    bool discontinuity = false;
    LONGLONG mediaStart = -1; // -1: no media times (else a byte offset, end = start + size)
    // When set, the bytes go out as deferred content (IDeferredSample), as a decoder hands on
    // its pictures; the counters count the content's writes into a buffer and its clones.
    std::atomic<int>* deferredWrites = nullptr;
    std::atomic<int>* deferredClones = nullptr;
};

// Delivers `chunks` of `type` in order, then end of stream. Buffers hold bufferSize bytes.
class CChunkSource : public mg::CSource {
public:
    CChunkSource(const mg::CMediaType& type, std::vector<Chunk> chunks, long bufferSize = 65536);
};

struct Captured {
    std::vector<BYTE> bytes;
    REFERENCE_TIME start = -1, stop = -1;
};

// Accepts every type (or only `major`) and keeps a copy of each sample.
class CCaptureRenderer : public mg::CBaseRenderer {
public:
    CCaptureRenderer();
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    bool UsesClock() override { return false; }
    std::vector<Captured> Samples();
    std::vector<BYTE> AllBytes();
    // Called on the streaming thread for every sample before it is kept (set before running).
    std::function<void(const Captured&)> onSample;

private:
    std::mutex lock_;
    std::vector<Captured> samples_;
};

// Connects each filter's first output pin to the next one's first input pin; S_OK or the failure.
HRESULT ConnectChain(const std::vector<IBaseFilter*>& filters);
// Runs the chain (downstream first) until the last filter, a renderer, has seen end of stream or
// `ms` passed or `abort` answers true, then stops it (downstream first). True when end of stream
// was reached.
bool RunChain(const std::vector<IBaseFilter*>& filters, mg::CBaseRenderer* last, int ms = 10000,
              const std::function<bool()>& abort = nullptr);
// Stops and disconnects every pin.
void Teardown(const std::vector<IBaseFilter*>& filters);

// A 16-bit PCM type; a 32-bit float type.
mg::CMediaType PcmType(DWORD rate, WORD channels, WORD bits);
mg::CMediaType FloatType(DWORD rate, WORD channels);

// Test helpers shared by the cases.
int RunCommand(const std::string& command, std::string* output = nullptr);
std::vector<BYTE> ReadFile(const std::string& path);
// A new empty folder under SUITE_TEST_DATA for this process.
std::string ScratchDir(const std::string& name);
// Interleaved 16-bit stereo sine tones (440 Hz left, 660 Hz right) at `amplitude` of full scale.
std::vector<BYTE> ToneS16(int rate, int frames, double amplitude);
// Splits bytes into chunks of `size` with times at `rate` for `blockAlign`-byte frames.
std::vector<Chunk> Chunks(const std::vector<BYTE>& bytes, std::size_t size, int rate, int blockAlign);

} // namespace wbtest
