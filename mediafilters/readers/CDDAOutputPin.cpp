// CCDDAOutputPin: output pin "Output" of the audio CD reader; delivers one track of a CD as
// 44,100 Hz 16-bit stereo PCM, up to a second of sectors (75 x 2,352 bytes) per sample, and
// answers IMediaSeeking for the track's duration and the current position (no seeking).
//
// Media type: MEDIATYPE_Audio / null subtype, FORMAT_WaveFormatEx PCM 2 x 16-bit at 44,100 Hz.
// Threads: the streaming thread opens the drive (OnThreadCreate), fills samples and closes the
// drive (OnThreadDestroy); SetDrive/SetTrack come from the program's thread before the run;
// IMediaSeeking from any thread.
// Locks: lock_ guards the drive text and the track index; the sector counter and the track size
// are atomics, since IMediaSeeking reads them while the thread streams. The drive itself is used
// only by the streaming thread.
// Ownership: the pin owns its drive. Samples belong to the allocator; a filled sample goes
// downstream; sectors that could not be read go as silence, with an error event naming the track.
#include "CDDAOutputPin.h"

#include <algorithm>
#include <cstring>

namespace readers {

namespace {
constexpr LONGLONG kBytesPerSecond = 176400;
LONGLONG BytesToTime(std::int64_t bytes) { return bytes * 10000000 / kBytesPerSecond; }
} // namespace

CCDDAOutputPin::CCDDAOutputPin(mg::CSource* filter) : CSourceStream(filter, u"Output") {}

HRESULT CCDDAOutputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mg::GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CSourceStream::QueryInterfaceExtra(riid, ppv);
}

HRESULT CCDDAOutputPin::CheckMediaType(const mg::CMediaType& mt) {
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto w = mt.GetWaveFormat();
    // The pin delivers CD audio only: any other layout would mislabel the samples.
    if (!w || w->wFormatTag != WAVE_FORMAT_PCM || w->nChannels != 2 || w->nSamplesPerSec != 44100 ||
        w->wBitsPerSample != 16 || w->nBlockAlign != 4)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CCDDAOutputPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position != 0)
        return E_INVALIDARG;
    *mt = mg::MakePcmAudioType(44100, 2, 16);
    mt->SetSubtype(GUID_NULL);
    mt->SetTemporalCompression(false);
    return S_OK;
}

HRESULT CCDDAOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    // Samples of whole sectors: FillBuffer sends as many of them as the buffer holds.
    ALLOCATOR_PROPERTIES want{4, kSectorsPerSample * kCDFrameBytes, 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cbBuffer >= kCDFrameBytes ? S_OK : E_FAIL;
}

void CCDDAOutputPin::SetDrive(std::u16string drive) {
    std::lock_guard lock(lock_);
    driveText_ = std::move(drive);
}

void CCDDAOutputPin::SetTrack(unsigned short track) {
    std::lock_guard lock(lock_);
    track_ = track;
}

STDMETHODIMP CCDDAOutputPin::GetDuration(LONGLONG* duration) {
    if (!duration)
        return E_POINTER;
    *duration = BytesToTime(std::max<std::int64_t>(trackBytes_.load(), 0));
    return S_OK;
}

STDMETHODIMP CCDDAOutputPin::GetCurrentPosition(LONGLONG* current) {
    if (!current)
        return E_POINTER;
    *current = BytesToTime(sector_.load() * kCDFrameBytes);
    return S_OK;
}

HRESULT CCDDAOutputPin::OnThreadCreate() {
    std::u16string text;
    unsigned short track;
    {
        std::lock_guard lock(lock_);
        text = driveText_;
        track = track_;
    }
    streamTime_ = 0;
    sector_ = 0;
    // A drive or track that is missing gives -1: the stream ends at once.
    drive_.Open(CCDDrive::DeviceForDriveText(text));
    trackBytes_ = drive_.GetTrackBytes(track);
    return S_OK;
}

HRESULT CCDDAOutputPin::OnThreadDestroy() {
    drive_.Close();
    return S_OK;
}

HRESULT CCDDAOutputPin::FillBuffer(IMediaSample* sample) {
    const std::int64_t total = trackBytes_.load() / kCDFrameBytes;
    const std::int64_t left = total - sector_.load();
    if (left <= 0)
        return S_FALSE;
    unsigned track;
    {
        std::lock_guard lock(lock_);
        track = track_;
    }
    auto sectors = std::int32_t(std::min<std::int64_t>(sample->GetSize() / kCDFrameBytes, left));
    BYTE* data = nullptr;
    if (sectors <= 0 || FAILED(sample->GetPointer(&data)) || !data)
        return E_FAIL;
    if (!ReadSectors(track, std::int32_t(sector_.load()), data, sectors)) {
        // The graph is told which track lost sound; the stream goes on.
        Filter()->NotifyEvent(EC_STREAM_ERROR_STILLPLAYING, LONG_PTR(E_FAIL), LONG_PTR(track));
    }
    const long bytes = long(sectors) * kCDFrameBytes;
    sample->SetActualDataLength(bytes);
    REFERENCE_TIME start = streamTime_, stop = start + BytesToTime(bytes);
    sample->SetTime(&start, &stop);
    streamTime_ = stop;
    LONGLONG m0 = 0, m1 = BytesToTime(trackBytes_.load());
    sample->SetMediaTime(&m0, &m1);
    sector_ += sectors;
    return S_OK;
}

bool CCDDAOutputPin::ReadSectors(unsigned track, std::int32_t first, BYTE* data, std::int32_t count) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt)
        if (drive_.ReadRawSectors(track, first, data, count))
            return true;
    if (count == 1) {
        std::memset(data, 0, kCDFrameBytes);
        return false;
    }
    bool whole = true;
    for (std::int32_t i = 0; i < count; ++i)
        whole = ReadSectors(track, first + i, data + std::size_t(i) * kCDFrameBytes, 1) && whole;
    return whole;
}

} // namespace readers
