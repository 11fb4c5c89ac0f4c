// CGainEffect: gain on blocks of floats, presets and persistence.
#include "GainEffect.h"

#include <cstring>
#include <string>

namespace {

struct Preset {
    const char16_t* name;
    float gain;
};
constexpr Preset kPresets[] = {{u"Silence", 0.0f}, {u"Half", 0.5f}, {u"Unity", 1.0f}};
constexpr long kPresetCount = long(sizeof kPresets / sizeof kPresets[0]);

} // namespace

STDMETHODIMP CGainEffect::ProcessBlock(SAFEARRAY* input, SAFEARRAY** output) {
    if (output)
        *output = nullptr;
    if (!input)
        return E_POINTER;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(input, 1, &lo);
    SafeArrayGetUBound(input, 1, &hi);
    void* data = nullptr;
    if (hi < lo || FAILED(SafeArrayAccessData(input, &data)))
        return S_OK;
    float* v = static_cast<float*>(data);
    float g = gain_.load();
    for (LONG i = 0; i <= hi - lo; ++i)
        v[i] *= g;
    SafeArrayUnaccessData(input);
    return S_OK;
}

STDMETHODIMP CGainEffect::Flush(SAFEARRAY** output) {
    if (!output)
        return E_POINTER;
    *output = nullptr;
    return S_OK;
}

STDMETHODIMP CGainEffect::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
}

STDMETHODIMP CGainEffect::SetFormat(long sampleRate, long channels) {
    rate_.store(sampleRate);
    channels_.store(channels);
    return S_OK;
}

STDMETHODIMP CGainEffect::Save(IStream* stream) {
    if (!stream)
        return E_POINTER;
    float g = gain_.load();
    ULONG written = 0;
    return stream->Write(&g, sizeof g, &written);
}

STDMETHODIMP CGainEffect::Load(IStream* stream) {
    if (!stream)
        return E_POINTER;
    float g = 0;
    ULONG read = 0;
    HRESULT hr = stream->Read(&g, sizeof g, &read);
    if (FAILED(hr) || read != sizeof g)
        return E_FAIL;
    gain_.store(g);
    return S_OK;
}

STDMETHODIMP CGainEffect::GetSize(ULONG* bytes) {
    if (!bytes)
        return E_POINTER;
    *bytes = sizeof(float);
    return S_OK;
}

STDMETHODIMP CGainEffect::GetPresetCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = kPresetCount;
    return S_OK;
}

STDMETHODIMP CGainEffect::GetPresetName(long index, WCHAR* name, long count) {
    if (!name || count <= 0)
        return E_POINTER;
    if (index < 0 || index >= kPresetCount)
        return E_INVALIDARG;
    std::u16string n = kPresets[index].name;
    std::size_t len = std::min<std::size_t>(n.size(), std::size_t(count - 1));
    std::memcpy(name, n.data(), len * sizeof(WCHAR));
    name[len] = 0;
    return S_OK;
}

STDMETHODIMP CGainEffect::LoadPreset(long index) {
    if (index < 0 || index >= kPresetCount)
        return E_INVALIDARG;
    gain_.store(kPresets[index].gain);
    return S_OK;
}
