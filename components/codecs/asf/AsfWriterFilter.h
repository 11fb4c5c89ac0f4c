// CAsfWriterFilter: the Windows Media ASF writer. Takes I420 pictures on "Video Input 01" and
// 16-bit PCM on "Audio Input 01", encodes them with Windows Media Video 8 (wmv2, scaled to the
// profile's picture size, VBR quality as a fixed quantiser) and Windows Media Audio 2 (wmav2 at
// the profile's rate, channels and bit rate), and writes the file named through IFileSinkFilter
// itself. Configured with a profile from the profile manager (IConfigAsfWriter).
//
// Threads: each input's Receive/EndOfStream on its upstream streaming thread, serialised by
// lock_; control calls on the graph's thread. Once every connected input has ended the file is
// finished and closed and EC_COMPLETE is posted; a failure posts EC_ERRORABORT.
// Ownership: the filter owns its pins, encoders, muxer and the output file.
#pragma once

#include "AudioEncoder.h"
#include "ByteSink.h"
#include "Muxer.h"
#include "VideoEncoder.h"
#include "WmProfile.h"

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseInputPin.h"

#include <memory>
#include <mutex>
#include <string>

namespace codecs {

class CAsfWriterFilter;

class CAsfInputPin final : public mg::CBaseInputPin {
public:
    CAsfInputPin(CAsfWriterFilter* filter, const char16_t* name, bool video);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    HRESULT Active() override;
    bool Ended() const { return ended_; }
    void SetEnded() { ended_ = true; }

private:
    CAsfWriterFilter* writer_;
    bool video_;
    bool ended_ = false;
};

class CAsfWriterFilter final : public mg::CBaseFilter,
                               public IFileSinkFilter,
                               public IConfigAsfWriter,
                               public IAMFilterMiscFlags {
public:
    CAsfWriterFilter();
    MG_DECLARE_IUNKNOWN(mg::CBaseFilter)

    int GetPinCount() override { return 2; }
    mg::CBasePin* GetPin(int n) override;

    // IFileSinkFilter
    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* mt) override;
    // IConfigAsfWriter
    STDMETHODIMP ConfigureFilterUsingProfileId(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileId(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ConfigureFilterUsingProfileGuid(REFGUID) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileGuid(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP ConfigureFilterUsingProfile(IWMProfile* profile) override;
    STDMETHODIMP GetCurrentProfile(IWMProfile** profile) override;
    STDMETHODIMP SetIndexMode(BOOL) override { return S_OK; }
    STDMETHODIMP GetIndexMode(BOOL* index) override;
    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    HRESULT Write(bool video, IMediaSample* sample);
    HRESULT EndOfInput(bool video);

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnActive() override;
    void OnInactive() override;

private:
    HRESULT StartLocked();
    HRESULT DrainLocked(bool video);
    HRESULT Fail(HRESULT hr);

    std::unique_ptr<CAsfInputPin> video_, audio_;
    std::u16string fileName_;
    ComPtr<IWMProfile> profile_;
    WmProfileStreams streams_;
    std::mutex lock_;
    FileByteSink file_;
    std::unique_ptr<Muxer> muxer_;
    std::unique_ptr<VideoEncoder> videoEncoder_;
    std::unique_ptr<AudioEncoder> audioEncoder_;
    int videoStream_ = -1, audioStream_ = -1;
    HRESULT error_ = S_OK;
    bool finished_ = false;
    FramePtr frame_;
    PacketPtr packet_;
};

} // namespace codecs
