// The effect chain dialog's list and its OK.
#include "EffectChainEditor.h"

#include "core/Automation.h"

namespace fenmarrow {

CEffectChainEditor::CEffectChainEditor(IAbstractData* track, EffectCreator create)
    : track_(track), create_(std::move(create)) {
    std::vector<BYTE> value;
    const bool whole = GetEffectChainValue(track, value);
    if (value.empty())
        return; // no chain yet
    ChainRead read = ReadEffectChainValue(value.data(), value.size(), create_);
    chain_ = std::move(read.entries);
    if (!whole && read.complete)
        readError_ = "el valor de efectos es más corto que su tamaño";
    else
        readError_ = read.error;
}

bool CEffectChainEditor::Add(int index) {
    if (index < 0 || index >= int(kAvailableEffects.size()))
        return false;
    const CLSID& clsid = kAvailableEffects[std::size_t(index)].clsid;
    ComPtr<IAudioEffect> effect;
    if (!create_ || FAILED(create_(clsid, effect.GetAddressOf())) || !effect)
        return false;
    effect->SetFormat(44100, 2);
    chain_.push_back({clsid, std::move(effect), index});
    return true;
}

bool CEffectChainEditor::Remove(int row) {
    if (row < 0 || row >= int(chain_.size()))
        return false;
    chain_.erase(chain_.begin() + row);
    return true;
}

IAudioEffect* CEffectChainEditor::Effect(int row) const {
    return row >= 0 && row < int(chain_.size()) ? chain_[std::size_t(row)].effect.Get() : nullptr;
}

HRESULT CEffectChainEditor::Commit(ITimeline* timeline) {
    std::vector<BYTE> value;
    if (HRESULT hr = WriteEffectChainValue(chain_, value); FAILED(hr))
        return hr;
    if (!timeline)
        return SetEffectChainValue(track_.Get(), value);
    core::Bstr name = core::Bstr::FromUtf8("Efectos");
    if (HRESULT hr = timeline->InitChange(VARIANT_TRUE, name); FAILED(hr))
        return hr;
    const HRESULT hr = SetEffectChainValue(track_.Get(), value);
    timeline->CommitChange();
    return hr;
}

} // namespace fenmarrow
