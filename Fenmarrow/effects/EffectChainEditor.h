// CEffectChainEditor: what the effect chain dialog ("Editar efectos") does, without its window.
// It reads the track's chain once (an unreadable entry ends the list, and `ReadError` says which
// one), adds and removes elements, and on OK writes the whole value back inside one undoable
// change "Efectos", so the edit can be undone and marks the document modified.
#pragma once

#include "EffectChainValue.h"

#include <string>
#include <vector>

namespace fenmarrow {

class CEffectChainEditor {
public:
    CEffectChainEditor(IAbstractData* track, EffectCreator create = CreateEffectByClass);

    const std::vector<EFFECTINFO>& Chain() const { return chain_; }
    // Empty when the stored chain was read whole.
    const std::string& ReadError() const { return readError_; }

    // "<< Añadir efecto" with the available effect `index` selected; false when none is selected
    // or the effect cannot be created (nothing is appended).
    bool Add(int index);
    // "Eliminar efecto" on chain row `row`; false when no such row.
    bool Remove(int row);
    IAudioEffect* Effect(int row) const;

    // OK: the value of the elements in the list, stored on the track inside the change "Efectos"
    // of `timeline` (null: stored directly).
    HRESULT Commit(ITimeline* timeline);

private:
    ComPtr<IAbstractData> track_;
    EffectCreator create_;
    std::vector<EFFECTINFO> chain_;
    std::string readError_;
};

} // namespace fenmarrow
