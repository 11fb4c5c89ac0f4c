// The filter test bench.
#include "FilterHarness.h"

#include "mediagraph/DeferredSample.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wbtest {

namespace {

inline constexpr CLSID CLSID_ChunkSource = MakeGuid("6F1D0101-0000-4000-8000-000000000001");
inline constexpr CLSID CLSID_CaptureRenderer = MakeGuid("6F1D0102-0000-4000-8000-000000000002");

// A chunk's bytes as deferred content, counting what is done with it.
class ChunkContent final : public mg::ISampleContent {
public:
    explicit ChunkContent(const Chunk& c) : chunk_(c) {}
    void WriteTo(BYTE* buffer, long size) const override {
        ++*chunk_.deferredWrites;
        std::memcpy(buffer, chunk_.bytes.data(), std::min(std::size_t(size), chunk_.bytes.size()));
    }
    ISampleContent* Clone() const override {
        if (chunk_.deferredClones)
            ++*chunk_.deferredClones;
        return new ChunkContent(chunk_);
    }
    const void* As(const GUID&) const override { return nullptr; }

private:
    const Chunk& chunk_; // the source's chunks outlive their samples
};

class CChunkStream : public mg::CSourceStream {
public:
    CChunkStream(mg::CSource* f, const mg::CMediaType& type, std::vector<Chunk> chunks, long bufferSize)
        : CSourceStream(f, u"Output", u"Out"), type_(type), chunks_(std::move(chunks)),
          bufferSize_(bufferSize) {}
    HRESULT CheckMediaType(const mg::CMediaType& mt) override { return mt == type_ ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = type_;
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES* req) override {
        ALLOCATOR_PROPERTIES want{4, std::max(bufferSize_, req->cbBuffer), 1, 0}, got{};
        return a->SetProperties(&want, &got);
    }
    HRESULT OnThreadStartPlay() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* s) override {
        if (next_ >= chunks_.size())
            return S_FALSE;
        const Chunk& c = chunks_[next_++];
        if (long(c.bytes.size()) > s->GetSize())
            return E_FAIL;
        ComPtr<IDeferredSample> deferred;
        if (c.deferredWrites && SUCCEEDED(s->QueryInterface(IID_IDeferredSample, deferred.GetVoidAddress()))) {
            deferred->SetContent(new ChunkContent(c));
        } else {
            BYTE* p = nullptr;
            s->GetPointer(&p);
            std::memcpy(p, c.bytes.data(), c.bytes.size());
        }
        s->SetActualDataLength(long(c.bytes.size()));
        if (c.start >= 0) {
            REFERENCE_TIME a = c.start, b = c.stop;
            s->SetTime(&a, &b);
        }
        s->SetDiscontinuity(c.discontinuity);
        if (c.mediaStart >= 0) {
            LONGLONG a = c.mediaStart, b = c.mediaStart + LONGLONG(c.bytes.size());
            s->SetMediaTime(&a, &b);
        }
        s->SetSyncPoint(TRUE);
        return S_OK;
    }

private:
    mg::CMediaType type_;
    std::vector<Chunk> chunks_;
    long bufferSize_;
    std::size_t next_ = 0;
};

ComPtr<IPin> FirstPin(IBaseFilter* f, PIN_DIRECTION dir) {
    ComPtr<IEnumPins> e;
    f->EnumPins(&e);
    ComPtr<IPin> p;
    while (e && e->Next(1, &p, nullptr) == S_OK) {
        PIN_DIRECTION d;
        p->QueryDirection(&d);
        if (d == dir)
            return p;
    }
    return nullptr;
}

} // namespace

CChunkSource::CChunkSource(const mg::CMediaType& type, std::vector<Chunk> chunks, long bufferSize)
    : CSource(u"Chunk Source", CLSID_ChunkSource) {
    AddPin(std::make_unique<CChunkStream>(this, type, std::move(chunks), bufferSize));
}

CCaptureRenderer::CCaptureRenderer() : CBaseRenderer(u"Capture", CLSID_CaptureRenderer) {}

HRESULT CCaptureRenderer::CheckMediaType(const mg::CMediaType&) {
    return S_OK;
}

HRESULT CCaptureRenderer::DoRenderSample(IMediaSample* sample) {
    Captured c;
    BYTE* p = nullptr;
    sample->GetPointer(&p);
    c.bytes.assign(p, p + sample->GetActualDataLength());
    REFERENCE_TIME a, b;
    HRESULT hr = sample->GetTime(&a, &b);
    if (hr == S_OK || hr == VFW_S_NO_STOP_TIME) {
        c.start = a;
        c.stop = hr == S_OK ? b : -1;
    }
    if (onSample)
        onSample(c);
    std::lock_guard lock(lock_);
    samples_.push_back(std::move(c));
    return S_OK;
}

std::vector<Captured> CCaptureRenderer::Samples() {
    std::lock_guard lock(lock_);
    return samples_;
}

std::vector<BYTE> CCaptureRenderer::AllBytes() {
    std::vector<BYTE> all;
    for (const auto& c : Samples())
        all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    return all;
}

HRESULT ConnectChain(const std::vector<IBaseFilter*>& filters) {
    for (std::size_t i = 0; i + 1 < filters.size(); ++i) {
        ComPtr<IPin> out = FirstPin(filters[i], PINDIR_OUTPUT), in = FirstPin(filters[i + 1], PINDIR_INPUT);
        if (!out || !in)
            return E_FAIL;
        HRESULT hr = out->Connect(in, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

bool RunChain(const std::vector<IBaseFilter*>& filters, mg::CBaseRenderer* last, int ms,
              const std::function<bool()>& abort) {
    for (auto it = filters.rbegin(); it != filters.rend(); ++it)
        if (FAILED((*it)->Run(0)))
            return false;
    bool done = false;
    for (int i = 0; i < ms / 2 && !(done = last->HasSeenEndOfStream()) && !(abort && abort()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (auto it = filters.rbegin(); it != filters.rend(); ++it)
        (*it)->Stop();
    return done;
}

void Teardown(const std::vector<IBaseFilter*>& filters) {
    for (IBaseFilter* f : filters) {
        f->Stop();
        ComPtr<IEnumPins> e;
        f->EnumPins(&e);
        ComPtr<IPin> p;
        while (e && e->Next(1, &p, nullptr) == S_OK)
            p->Disconnect();
    }
}

mg::CMediaType PcmType(DWORD rate, WORD channels, WORD bits) {
    return mg::MakePcmAudioType(rate, channels, bits);
}

mg::CMediaType FloatType(DWORD rate, WORD channels) {
    mg::CMediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_IEEE_FLOAT);
    WAVEFORMATEX w{};
    w.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.wBitsPerSample = 32;
    w.nBlockAlign = WORD(4 * channels);
    w.nAvgBytesPerSec = rate * w.nBlockAlign;
    mt.WriteFormat(w, FORMAT_WaveFormatEx);
    return mt;
}

int RunCommand(const std::string& command, std::string* output) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        if (output)
            output->append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<BYTE> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), {});
}

std::string ScratchDir(const std::string& name) {
    const char* dir = std::getenv("SUITE_TEST_DATA");
    std::filesystem::path p =
        std::filesystem::path(dir ? dir : "/tmp") / ("scratch-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::vector<BYTE> ToneS16(int rate, int frames, double amplitude) {
    std::vector<BYTE> b(std::size_t(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        auto put = [&](std::size_t at, double v) {
            auto s = std::int16_t(std::lround(v * 32767 * amplitude));
            b[at] = BYTE(s & 0xFF);
            b[at + 1] = BYTE((std::uint16_t(s) >> 8) & 0xFF);
        };
        put(std::size_t(i) * 4, std::sin(2 * M_PI * 440 * t));
        put(std::size_t(i) * 4 + 2, std::sin(2 * M_PI * 660 * t));
    }
    return b;
}

std::vector<Chunk> Chunks(const std::vector<BYTE>& bytes, std::size_t size, int rate, int blockAlign) {
    std::vector<Chunk> out;
    for (std::size_t pos = 0; pos < bytes.size(); pos += size) {
        Chunk c;
        std::size_t n = std::min(size, bytes.size() - pos);
        c.bytes.assign(bytes.begin() + long(pos), bytes.begin() + long(pos + n));
        c.start = REFERENCE_TIME(pos / std::size_t(blockAlign)) * UNITS / rate;
        c.stop = REFERENCE_TIME((pos + n) / std::size_t(blockAlign)) * UNITS / rate;
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace wbtest
