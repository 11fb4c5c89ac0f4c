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
#pragma once

#include "CDDrive.h"

#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <mutex>
#include <string>

namespace readers {

class CCDDAOutputPin : public mg::CSourceStream, public IMediaSeeking {
public:
    explicit CCDDAOutputPin(mg::CSource* filter);

    MG_DECLARE_IUNKNOWN(mg::CSourceStream)

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    void SetDrive(std::u16string drive);
    void SetTrack(unsigned short track);

    // IMediaSeeking: duration and current position; every other call E_NOTIMPL.
    STDMETHODIMP GetCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double) override { return E_NOTIMPL; }
    STDMETHODIMP GetRate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }

    // Attempts per failed read before its sectors go as silence.
    static constexpr int kReadAttempts = 3;
    // Sectors per sample: one second of sound.
    static constexpr std::int32_t kSectorsPerSample = 75;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;

private:
    // Reads the sectors into data, retrying; a run that still fails is read sector by sector so
    // that only the unreadable ones go as silence. False when any went as silence.
    bool ReadSectors(unsigned track, std::int32_t first, BYTE* data, std::int32_t count);

    std::mutex lock_;
    std::u16string driveText_;
    unsigned short track_ = 0;
    CCDDrive drive_;
    std::atomic<std::int64_t> sector_{0};
    std::atomic<std::int64_t> trackBytes_{-1};
    REFERENCE_TIME streamTime_ = 0;
};

} // namespace readers
