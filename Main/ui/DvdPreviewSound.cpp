// Title preview sound.
#include "DvdPreviewSound.h"

#include "mediagraph/Errors.h"
#include "mediagraph/Uuids.h"

#include <algorithm>

namespace {
constexpr CLSID kClsidDvdPreviewSound = MakeGuid("7B3D1E90-2C5A-4F86-B1D7-0E94A6C3F25B");

bool Is16BitPcm(const mg::CMediaType& mt, int* rate, int* channels) {
    if (mt.majortype != MEDIATYPE_Audio || mt.subtype != MEDIASUBTYPE_PCM)
        return false;
    auto wfx = mt.GetWaveFormat();
    if (!wfx || wfx->wBitsPerSample != 16 || wfx->nChannels == 0 || wfx->nChannels > 8 || wfx->nSamplesPerSec == 0)
        return false;
    *rate = int(wfx->nSamplesPerSec);
    *channels = int(wfx->nChannels);
    return true;
}
} // namespace

void CDvdSoundBuffer::Push(const char* data, std::size_t size) {
    std::lock_guard guard(lock_);
    bytes_.insert(bytes_.end(), data, data + size);
    if (bytes_.size() > capacity_)
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(bytes_.size() - capacity_));
}

void CDvdSoundBuffer::Clear() {
    std::lock_guard guard(lock_);
    bytes_.clear();
}

qint64 CDvdSoundBuffer::bytesAvailable() const {
    std::lock_guard guard(lock_);
    return qint64(bytes_.size()) + QIODevice::bytesAvailable();
}

qint64 CDvdSoundBuffer::readData(char* data, qint64 maxSize) {
    std::lock_guard guard(lock_);
    const std::size_t n = std::min(bytes_.size(), std::size_t(std::max<qint64>(maxSize, 0)));
    std::copy_n(bytes_.begin(), n, data);
    bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(n));
    // Silence rather than an end: the sink keeps asking.
    std::fill(data + n, data + maxSize, char(0));
    return maxSize;
}

CDvdPreviewSound::CDvdPreviewSound(std::shared_ptr<CDvdSoundBuffer> buffer)
    : mg::CBaseRenderer(u"DVD Preview Sound", kClsidDvdPreviewSound), buffer_(std::move(buffer)) {}

HRESULT CDvdPreviewSound::CheckMediaType(const mg::CMediaType& mt) {
    int rate = 0, channels = 0;
    return Is16BitPcm(mt, &rate, &channels) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDvdPreviewSound::SetMediaType(const mg::CMediaType& mt) {
    int rate = 0, channels = 0;
    if (!Is16BitPcm(mt, &rate, &channels))
        return VFW_E_TYPE_NOT_ACCEPTED;
    format_.setSampleRate(rate);
    format_.setChannelCount(channels);
    format_.setSampleFormat(QAudioFormat::Int16);
    return S_OK;
}

HRESULT CDvdPreviewSound::DoRenderSample(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && sample->GetActualDataLength() > 0)
        buffer_->Push(reinterpret_cast<const char*>(data), std::size_t(sample->GetActualDataLength()));
    return S_OK;
}

HRESULT CDvdPreviewSound::OnStopStreaming() {
    buffer_->Clear();
    return S_OK;
}
