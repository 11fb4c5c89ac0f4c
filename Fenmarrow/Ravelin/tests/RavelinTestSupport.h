// Support of the engine's tests: the server registered into the test's own registry store, objects
// made by class identifier, a recording notification sink, a clip source with a chosen duration,
// and the test double of the audio engine's clip object (fixed peaks per channel).
#pragma once

#include "ravelin/Ravelin.h"

#include "com/Com.h"
#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ravelin::test {

// Registers the built server (regsvr -s) once per process.
void RegisterServer();

template <typename I> ComPtr<I> Make(REFCLSID clsid) {
    ComPtr<I> p;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<I>(), p.GetVoidAddress()), S_OK);
    return p;
}

ComPtr<ITimelineTrack> MakeTrack(const GUID& type);

// IDispatch answered with nothing, for the test objects.
template <typename... I> class TestObject : public core::ComObject<I...> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

// Records every notification; can run an action inside one.
class RecordingSink : public TestObject<ICoreNotifySink> {
public:
    std::vector<std::pair<long, IUnknown*>> received;
    std::function<void(long)> during;
    STDMETHODIMP FireCoreNotification(long id, IUnknown* punk) override {
        received.emplace_back(id, punk);
        if (during)
            during(id);
        return S_OK;
    }
};

// A clip source of a fixed duration, or one whose GetDuration fails.
class FixedSource : public TestObject<ITimelineSource> {
public:
    LONGLONG duration = 0;
    bool durationFails = false;
    STDMETHODIMP SetData(GUID, BYTE*, long) override { return S_OK; }
    STDMETHODIMP GetData(GUID, BYTE*, long) override { return E_INVALIDARG; }
    STDMETHODIMP GetBitmap(LONGLONG, LONGLONG, long, long, VARIANT_BOOL, long, IPicture**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDuration(LONGLONG* d) override {
        if (durationFails)
            return E_FAIL;
        *d = duration;
        return S_OK;
    }
    STDMETHODIMP GetSourceFilename(BSTR* name) override {
        *name = core::AllocBstrUtf8("fixed");
        return S_OK;
    }
    STDMETHODIMP Duplicate(ITimelineSource** out) override {
        auto copy = core::MakeCom<FixedSource>();
        copy->duration = duration;
        copy->durationFails = durationFails;
        *out = copy.Detach();
        return S_OK;
    }
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* s) override {
        *s = VARIANT_FALSE;
        return S_OK;
    }
};

ComPtr<ITimelineSource> Fixed(LONGLONG duration, bool fails = false);

// An audio buffer of a fixed format and length; with IAudioClip among `More`, also the peaks.
template <typename... More> class FakeBuffer : public TestObject<IAudioBuffer, More...> {
public:
    long rate = 44100;
    short channels = 1;
    LONGLONG length = 44100;
    STDMETHODIMP ReadBlock(long, long, SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP GetFormat(long* r, short* c) override {
        *r = rate;
        *c = channels;
        return S_OK;
    }
    STDMETHODIMP GetLength(LONGLONG* l) override {
        *l = length;
        return S_OK;
    }
    STDMETHODIMP StartCapture() override { return E_NOTIMPL; }
    STDMETHODIMP StopCapture() override { return E_NOTIMPL; }
};

// An audio buffer without the peak interface.
using BufferOnly = FakeBuffer<>;

// The audio clip test double: for every column and channel c the pair (low[c], high[c]); counts
// the peak calls.
class FakeAudioClip : public FakeBuffer<IAudioClip> {
public:
    std::vector<float> low{-0.5f}, high{0.5f};
    int peakCalls = 0;
    LONGLONG lastFirst = -1, lastEnd = -1;

    STDMETHODIMP GetPeaks(LONGLONG first, LONGLONG end, SAFEARRAY* peaks) override;
    STDMETHODIMP SetFormat(long, short, short) override { return E_NOTIMPL; }
    STDMETHODIMP BeginUpdate() override { return E_NOTIMPL; }
    STDMETHODIMP CopyFrom(IUnknown*, LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetInfo(IUnknown*, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP EndUpdate() override { return E_NOTIMPL; }
};

// The picture drawn upright into an image of its own size.
QImage Rendered(IPicture* picture, int width, int height);

} // namespace ravelin::test
