// CEffectBase: what the four built-in audio effects share. Each effect is a list of float
// parameters (name, range, default) and factory presets over them; the base answers
// IAudioEffect/IEffectPlugin (blocks, format, settings, its page), ISpecifyPropertyPages (the
// same page), IStaticFilterPreset, IPersistStream and IEffectParameters (for its page).
//
// Settings block, the same for every effect and for both persistence interfaces:
//   u32 byte count of the whole block (these 4 bytes included), u16 version (1),
//   then each parameter as a little-endian 32-bit float, in parameter order.
// A block with fewer parameters leaves the rest at their defaults, one with more has them
// skipped; a count below 6 or above kMaxSettingsBytes, or a block cut short, fails the load and
// leaves the effect unchanged.
//
// Threads: ProcessBlock/Flush/StreamStart/SetFormat on the wrapper's streaming and control
// threads, parameters changed by pages and presets on the application's thread. Parameters are
// atomics; the processing state belongs to the streaming thread, which rebuilds it when the
// format changes or a parameter's generation moves on.
#pragma once

#include "com/Persist.h"
#include "com/PropertyPages.h"
#include "core/ComObject.h"
#include "mediafilters/Wexbridge.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

// The parameters of a built-in effect, through which its property page edits the live object.
struct IEffectParameters : IUnknown {
    static constexpr IID kIID = MakeGuid("A4D7C2E9-5B1F-4E38-9C6A-7F20B3D48E51");
    STDMETHOD(GetParameterCount)(long* count) PURE;
    // Label (UTF-8, static), range and default of parameter `index`.
    STDMETHOD(GetParameterInfo)(long index, const char** name, float* min, float* max, float* def) PURE;
    STDMETHOD(GetParameter)(long index, float* value) PURE;
    STDMETHOD(SetParameter)(long index, float value) PURE;
};
SUITE_DEFINE_IID(IEffectParameters);

namespace audioengine {

inline constexpr std::uint16_t kSettingsVersion = 1;
inline constexpr std::uint32_t kMaxSettingsBytes = 4096;
inline constexpr std::size_t kMaxParams = 16;

struct ParamInfo {
    const char* name; // Spanish label shown by the page
    float min, max, def;
};

struct PresetInfo {
    const char16_t* name;
    std::array<float, kMaxParams> values;
};

class CEffectBase
    : public core::ComObject<IEffectPlugin, IStaticFilterPreset, com::PersistStreamImpl<IPersistStream>, IEffectParameters,
                             ISpecifyPropertyPages> {
public:
    // `page`: the class of the effect's property page.
    CEffectBase(const CLSID& clsid, const CLSID& page, std::span<const ParamInfo> params,
                std::span<const PresetInfo> presets);

    // IEffectPlugin / IAudioEffect
    STDMETHODIMP ProcessBlock(SAFEARRAY* input, SAFEARRAY** output) override;
    STDMETHODIMP Flush(SAFEARRAY** output) override;
    // Also ISpecifyPropertyPages::GetPages: the effect's one page.
    STDMETHODIMP GetPages(CAUUID* pages) override;
    STDMETHODIMP StreamStart() override;
    STDMETHODIMP SetFormat(long sampleRate, long channels) override;
    STDMETHODIMP Save(IStream* stream) override;
    // Also IPersistStream::Load: both interfaces read the same block.
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP GetSize(ULONG* bytes) override;

    // IStaticFilterPreset
    STDMETHODIMP GetPresetCount(long* count) override;
    STDMETHODIMP GetPresetName(long index, WCHAR* name, long count) override;
    STDMETHODIMP LoadPreset(long index) override;

    // IPersistStream
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    // IEffectParameters
    STDMETHODIMP GetParameterCount(long* count) override;
    STDMETHODIMP GetParameterInfo(long index, const char** name, float* min, float* max, float* def) override;
    STDMETHODIMP GetParameter(long index, float* value) override;
    STDMETHODIMP SetParameter(long index, float value) override;

    std::size_t ParamCount() const { return params_.size(); }
    const ParamInfo& Param(std::size_t i) const { return params_[i]; }
    float Value(std::size_t i) const { return values_[i].load(); }
    // Clamped to the parameter's range; NaN gives the default.
    void SetValue(std::size_t i, float v);
    // The block as Save writes it.
    std::vector<std::uint8_t> SettingsBlock() const;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    // Streaming thread: rebuild the state for this format and these values, then process.
    virtual void Reset(long rate, long channels) = 0;
    virtual void Process(float* samples, long frames, long channels) = 0;

private:
    CLSID page_;
    std::span<const ParamInfo> params_;
    std::span<const PresetInfo> presets_;
    std::array<std::atomic<float>, kMaxParams> values_{};
    std::atomic<std::uint32_t> generation_{1};
    std::atomic<long> rate_{44100};
    std::atomic<long> channels_{2};
    std::uint32_t appliedGeneration_ = 0; // streaming thread only
    long appliedRate_ = 0, appliedChannels_ = 0;
};

} // namespace audioengine
