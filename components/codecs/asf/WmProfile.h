// CWmProfile and CWmProfileManager: a Windows Media profile read from its XML text (TinyXML):
// the audio stream's rate, channels and bit rate and the video stream's picture size, frame
// duration and VBR quality. Immutable after loading; any thread may read it.
#pragma once

#include "WindowsMedia.h"

#include "core/ComObject.h"

#include <string>

namespace codecs {

struct WmProfileStreams {
    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
    int audioBitrate = 0;
    bool hasVideo = false;
    int width = 0;
    int height = 0;
    REFERENCE_TIME avgTimePerFrame = 0;
    int vbrQuality = 0;
    std::u16string name;
};

// UTF-16 text (a profile, a file name) as UTF-8.
std::string WideToUtf8(const char16_t* text);

// NS_E_INVALID_DATA for text that is not a profile.
HRESULT ParseWmProfile(const std::string& utf8Xml, WmProfileStreams* out);

struct IWmProfileStreams : IUnknown {
    static constexpr IID kIID = MakeGuid("{8E3C5B21-6A4F-4D7E-9B12-3F0A6C5D7E84}");
    STDMETHOD_(const WmProfileStreams&, Streams)() PURE;
};
SUITE_DEFINE_IID(IWmProfileStreams);

class CWmProfile final : public core::ComObject<IWMProfile, IWmProfileStreams> {
public:
    explicit CWmProfile(WmProfileStreams s) : streams_(std::move(s)) {}
    STDMETHODIMP GetVersion(DWORD* v) override;
    STDMETHODIMP GetName(char16_t* name, DWORD* length) override;
    STDMETHODIMP SetName(const char16_t*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDescription(char16_t*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDescription(const char16_t*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStreamCount(DWORD* count) override;
    STDMETHODIMP_(const WmProfileStreams&) Streams() override { return streams_; }

private:
    WmProfileStreams streams_;
};

class CWmProfileManager final : public core::ComObject<IWMProfileManager> {
public:
    STDMETHODIMP CreateEmptyProfile(DWORD, IWMProfile**) override { return E_NOTIMPL; }
    STDMETHODIMP LoadProfileByID(REFGUID, IWMProfile**) override { return E_NOTIMPL; }
    STDMETHODIMP LoadProfileByData(const char16_t* xml, IWMProfile** profile) override;
    STDMETHODIMP SaveProfile(IWMProfile*, char16_t*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetSystemProfileCount(DWORD* count) override;
    STDMETHODIMP LoadSystemProfile(DWORD, IWMProfile**) override { return E_NOTIMPL; }
};

} // namespace codecs
