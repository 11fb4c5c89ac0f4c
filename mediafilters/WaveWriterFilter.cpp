// CWaveWriterFilter: header placeholder at start, samples in arrival order, header at stop.
#include "WaveWriterFilter.h"

#include "bits/BitWriter.h"

namespace wexbridge {

CWaveWriterFilter::CWaveWriterFilter() : CFileSinkRenderer(u"Wave Writer", CLSID_WaveWriterFilter) {}

HRESULT CWaveWriterFilter::CheckMediaType(const mg::CMediaType& mt) {
    return CheckWaveType(mt, nullptr);
}

HRESULT CWaveWriterFilter::SetMediaType(const mg::CMediaType& mt) {
    return CheckWaveType(mt, &format_);
}

std::vector<std::uint8_t> CWaveWriterFilter::MakeHeader(const WAVEFORMATEX& f, std::uint32_t dataBytes) {
    bits::BitWriter w;
    w.Text("RIFF");
    w.LE32(std::uint32_t(36 + dataBytes + (dataBytes & 1)));
    w.Text("WAVE");
    w.Text("fmt ");
    w.LE32(16);
    w.LE16(f.wFormatTag);
    w.LE16(f.nChannels);
    w.LE32(f.nSamplesPerSec);
    w.LE32(f.nAvgBytesPerSec);
    w.LE16(f.nBlockAlign);
    w.LE16(f.wBitsPerSample);
    w.Text("data");
    w.LE32(dataBytes);
    return w.Take();
}

HRESULT CWaveWriterFilter::OnStartStreaming() {
    dataBytes_ = 0;
    if (FAILED(file_.Create(FileName())))
        return E_FAIL;
    const std::uint8_t zeros[44] = {};
    HRESULT hr = file_.Write(zeros, sizeof zeros);
    if (FAILED(hr)) {
        file_.Close();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CWaveWriterFilter::DoRenderSample(IMediaSample* sample) {
    if (!file_.IsOpen())
        return S_OK;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    long length = sample->GetActualDataLength();
    if (length <= 0)
        return S_OK;
    if (dataBytes_ + std::size_t(length) > kMaxDataBytes)
        return HRESULT_FROM_WIN32(ERROR_HANDLE_DISK_FULL); // the RIFF sizes cannot describe more
    HRESULT hr = file_.Write(data, std::size_t(length));
    if (FAILED(hr))
        return hr;
    dataBytes_ += std::size_t(length);
    return S_OK;
}

HRESULT CWaveWriterFilter::OnStopStreaming() {
    if (!file_.IsOpen())
        return S_OK;
    HRESULT hr = S_OK;
    if (dataBytes_ & 1) {
        const std::uint8_t pad = 0;
        hr = file_.Write(&pad, 1);
    }
    if (SUCCEEDED(hr)) {
        auto header = MakeHeader(format_, std::uint32_t(dataBytes_));
        hr = file_.WriteAt(0, header.data(), header.size());
    }
    HRESULT closed = file_.Close();
    if (SUCCEEDED(hr))
        hr = closed;
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

} // namespace wexbridge
