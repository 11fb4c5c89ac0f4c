// CMediaInfoObject: the media-information COM object (CLSID_MediaInfoObject) over
// MediaInfoReader. Each user creates one, opens one file, queries it and releases it; calls on
// one object come from one thread at a time.
#pragma once

#include "IMediaInfo.h"
#include "MediaInfoReader.h"

#include "core/ComObject.h"

namespace mediainfo {

class CMediaInfoObject : public core::ComObject<IMediaInfo> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, ULONG, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, ULONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(LONG, REFIID, ULONG, WORD, void*, VARIANT*, void*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Open(BSTR path) override;
    STDMETHODIMP GetDuration(double* seconds) override;
    STDMETHODIMP GetVideoSize(SHORT* width, SHORT* height) override;
    STDMETHODIMP GetThumbnail(double position, LONG width, LONG height, SAFEARRAY** bitmap) override;
    STDMETHODIMP HasStreams(VARIANT_BOOL* video, VARIANT_BOOL* audio) override;
    STDMETHODIMP GetAudioFormat(LONG* samplesPerSecond, SHORT* channels, SHORT* bitsPerSample) override;
    STDMETHODIMP GetFrameRate(double* framesPerSecond) override;

private:
    MediaInfoReader reader_;
};

// Adds the object to this program's class table, so CoCreateInstance finds it.
void RegisterMediaInfoClass();

} // namespace mediainfo
