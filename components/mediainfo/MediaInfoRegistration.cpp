// Puts the media-information object into the program's class table.
#include "MediaInfoObject.h"

#include "com/Com.h"

namespace mediainfo {

void RegisterMediaInfoClass() {
    com::RegisterLocalClass(CLSID_MediaInfoObject, [](REFIID riid, void** ppv) -> HRESULT {
        ComPtr<CMediaInfoObject> obj = core::MakeCom<CMediaInfoObject>();
        if (!obj)
            return E_OUTOFMEMORY;
        return obj->QueryInterface(riid, ppv);
    });
}

} // namespace mediainfo
