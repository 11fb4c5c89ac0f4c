// CGainEffect: the suite's built-in audio effect for the transform wrapper: multiplies every
// sample by a gain, in place. Presets "Silence", "Half" (-6 dB) and "Unity"; the saved data is
// the gain as a 32-bit float.
//
// Class identifier: CLSID_GainEffect {5E1A7C3B-8D24-4F6A-9B0E-2C7D41F8A935}.
// Threads: ProcessBlock/Flush/StreamStart/SetFormat on the wrapper's streaming and control
// threads; presets, pages and persistence on the application's thread. The gain is an atomic
// float; nothing else is shared.
// Blocks: processed in place; no output arrays are handed out.
#pragma once

#include "core/ComObject.h"
#include "mediafilters/Wexbridge.h"

#include <atomic>

inline constexpr CLSID CLSID_GainEffect = MakeGuid("5E1A7C3B-8D24-4F6A-9B0E-2C7D41F8A935");

class CGainEffect : public core::ComObject<IEffectPlugin, IStaticFilterPreset, ITransformGUIConnect> {
public:
    STDMETHODIMP ProcessBlock(SAFEARRAY* input, SAFEARRAY** output) override;
    STDMETHODIMP Flush(SAFEARRAY** output) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;
    STDMETHODIMP StreamStart() override { return S_OK; }
    STDMETHODIMP SetFormat(long sampleRate, long channels) override;
    STDMETHODIMP Save(IStream* stream) override;
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP GetSize(ULONG* bytes) override;

    STDMETHODIMP GetPresetCount(long* count) override;
    STDMETHODIMP GetPresetName(long index, WCHAR* name, long count) override;
    STDMETHODIMP LoadPreset(long index) override;

    // The effect has no editing window of its own: the link calls are accepted and ignored.
    STDMETHODIMP ConnectGUI(long, long) override { return S_OK; }
    STDMETHODIMP SetGUIState(long) override { return S_OK; }
    STDMETHODIMP NotifyGUI(long, long) override { return S_OK; }

    void SetGain(float g) { gain_.store(g); }
    float Gain() const { return gain_.load(); }
    long SampleRate() const { return rate_.load(); }
    long Channels() const { return channels_.load(); }

protected:
    // The editing program asks for IAudioEffect, which is IEffectPlugin under another name.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid != IAudioEffect::kIID)
            return E_NOINTERFACE;
        *ppv = static_cast<IEffectPlugin*>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<float> gain_{0.5f};
    std::atomic<long> rate_{0};
    std::atomic<long> channels_{0};
};
