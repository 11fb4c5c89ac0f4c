// CEffectBase: blocks, settings block, presets and interfaces shared by the built-in effects.
#include "EffectBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace audioengine {
namespace {

HRESULT ReadExactly(IStream* stream, void* into, ULONG bytes) {
    ULONG read = 0;
    HRESULT hr = stream->Read(into, bytes, &read);
    return FAILED(hr) || read != bytes ? E_FAIL : S_OK;
}

} // namespace

CEffectBase::CEffectBase(const CLSID& clsid, const CLSID& page, std::span<const ParamInfo> params,
                         std::span<const PresetInfo> presets)
    : page_(page), params_(params.subspan(0, std::min(params.size(), kMaxParams))), presets_(presets) {
    SetClassID(clsid);
    for (std::size_t i = 0; i < params_.size(); ++i)
        values_[i].store(params_[i].def);
}

HRESULT CEffectBase::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IAudioEffect::kIID) {
        *ppv = static_cast<IEffectPlugin*>(this);
    } else if (riid == IPersist::kIID) {
        *ppv = static_cast<IPersist*>(static_cast<IPersistStream*>(this));
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

void CEffectBase::SetValue(std::size_t i, float v) {
    if (i >= params_.size())
        return;
    const ParamInfo& p = params_[i];
    v = std::isnan(v) ? p.def : std::clamp(v, p.min, p.max);
    values_[i].store(v);
    generation_.fetch_add(1);
    SetDirty(true);
}

STDMETHODIMP CEffectBase::ProcessBlock(SAFEARRAY* input, SAFEARRAY** output) {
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
    const long channels = std::max(1L, channels_.load());
    const long rate = std::max(1L, rate_.load());
    const std::uint32_t generation = generation_.load();
    if (generation != appliedGeneration_ || rate != appliedRate_ || channels != appliedChannels_) {
        Reset(rate, channels);
        appliedGeneration_ = generation;
        appliedRate_ = rate;
        appliedChannels_ = channels;
    }
    const long frames = long(hi - lo + 1) / channels;
    Process(static_cast<float*>(data), frames, channels);
    SafeArrayUnaccessData(input);
    return S_OK;
}

STDMETHODIMP CEffectBase::Flush(SAFEARRAY** output) {
    if (!output)
        return E_POINTER;
    *output = nullptr;
    return S_OK;
}

STDMETHODIMP CEffectBase::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = page_;
    pages->cElems = 1;
    return S_OK;
}

STDMETHODIMP CEffectBase::StreamStart() {
    appliedGeneration_ = 0; // a new stream starts from silence
    return S_OK;
}

STDMETHODIMP CEffectBase::SetFormat(long sampleRate, long channels) {
    if (sampleRate <= 0 || channels <= 0 || channels > 8)
        return E_INVALIDARG;
    rate_.store(sampleRate);
    channels_.store(channels);
    return S_OK;
}

std::vector<std::uint8_t> CEffectBase::SettingsBlock() const {
    const std::uint32_t count = std::uint32_t(6 + 4 * params_.size());
    std::vector<std::uint8_t> block(count);
    std::memcpy(block.data(), &count, 4);
    std::memcpy(block.data() + 4, &kSettingsVersion, 2);
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const float v = values_[i].load();
        std::memcpy(block.data() + 6 + 4 * i, &v, 4);
    }
    return block;
}

STDMETHODIMP CEffectBase::Save(IStream* stream) {
    if (!stream)
        return E_POINTER;
    const std::vector<std::uint8_t> block = SettingsBlock();
    ULONG written = 0;
    HRESULT hr = stream->Write(block.data(), ULONG(block.size()), &written);
    return FAILED(hr) ? hr : written == block.size() ? S_OK : STG_E_MEDIUMFULL;
}

STDMETHODIMP CEffectBase::Save(IStream* stream, BOOL clearDirty) {
    HRESULT hr = Save(stream);
    if (SUCCEEDED(hr) && clearDirty)
        SetDirty(false);
    return hr;
}

STDMETHODIMP CEffectBase::Load(IStream* stream) {
    if (!stream)
        return E_POINTER;
    std::uint32_t count = 0;
    std::uint16_t version = 0;
    if (FAILED(ReadExactly(stream, &count, 4)) || count < 6 || count > kMaxSettingsBytes ||
        FAILED(ReadExactly(stream, &version, 2)))
        return E_FAIL;
    std::vector<std::uint8_t> rest(count - 6);
    if (!rest.empty() && FAILED(ReadExactly(stream, rest.data(), ULONG(rest.size()))))
        return E_FAIL;
    if (version != kSettingsVersion)
        return E_FAIL;
    for (std::size_t i = 0; i < params_.size(); ++i) {
        float v = params_[i].def;
        if (6 + 4 * (i + 1) <= count)
            std::memcpy(&v, rest.data() + 4 * i, 4);
        SetValue(i, v);
    }
    SetDirty(false);
    return S_OK;
}

STDMETHODIMP CEffectBase::GetSize(ULONG* bytes) {
    if (!bytes)
        return E_POINTER;
    *bytes = ULONG(6 + 4 * params_.size());
    return S_OK;
}

STDMETHODIMP CEffectBase::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size)
        return E_POINTER;
    size->QuadPart = 6 + 4 * params_.size();
    return S_OK;
}

STDMETHODIMP CEffectBase::GetPresetCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = long(presets_.size());
    return S_OK;
}

STDMETHODIMP CEffectBase::GetPresetName(long index, WCHAR* name, long count) {
    if (!name || count <= 0)
        return E_POINTER;
    if (index < 0 || std::size_t(index) >= presets_.size())
        return E_INVALIDARG;
    const std::u16string n = presets_[std::size_t(index)].name;
    const std::size_t len = std::min<std::size_t>(n.size(), std::size_t(count - 1));
    std::memcpy(name, n.data(), len * sizeof(WCHAR));
    name[len] = 0;
    return S_OK;
}

STDMETHODIMP CEffectBase::LoadPreset(long index) {
    if (index < 0 || std::size_t(index) >= presets_.size())
        return E_INVALIDARG;
    for (std::size_t i = 0; i < params_.size(); ++i)
        SetValue(i, presets_[std::size_t(index)].values[i]);
    return S_OK;
}

} // namespace audioengine

namespace audioengine {

STDMETHODIMP CEffectBase::GetParameterCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = long(params_.size());
    return S_OK;
}

STDMETHODIMP CEffectBase::GetParameterInfo(long index, const char** name, float* min, float* max, float* def) {
    if (!name || !min || !max || !def)
        return E_POINTER;
    if (index < 0 || std::size_t(index) >= params_.size())
        return E_INVALIDARG;
    const ParamInfo& p = params_[std::size_t(index)];
    *name = p.name;
    *min = p.min;
    *max = p.max;
    *def = p.def;
    return S_OK;
}

STDMETHODIMP CEffectBase::GetParameter(long index, float* value) {
    if (!value)
        return E_POINTER;
    if (index < 0 || std::size_t(index) >= params_.size())
        return E_INVALIDARG;
    *value = Value(std::size_t(index));
    return S_OK;
}

STDMETHODIMP CEffectBase::SetParameter(long index, float value) {
    if (index < 0 || std::size_t(index) >= params_.size())
        return E_INVALIDARG;
    SetValue(std::size_t(index), value);
    return S_OK;
}

} // namespace audioengine
