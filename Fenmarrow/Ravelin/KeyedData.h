// CKeyedData: the keyed byte blocks of a track or clip source behind IAbstractData. One entry per
// key (SetData replaces); a reader asking for more bytes than the entry holds gets E_FAIL.
#pragma once

#include "ravelin/Ravelin.h"

#include <vector>

namespace ravelin {

class CKeyedData {
public:
    HRESULT Set(const GUID& key, const BYTE* data, long count);
    HRESULT Get(const GUID& key, BYTE* data, long count) const;
    // Copies every entry, in order, into `target` with SetData; transient entries (the level
    // source, which names a filter of a playing graph) are left out.
    HRESULT CopyInto(IAbstractData* target) const;

private:
    struct Entry {
        GUID key;
        std::vector<BYTE> bytes;
    };
    std::vector<Entry> entries_;
};

} // namespace ravelin
