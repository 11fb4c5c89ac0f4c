// Class registration of the components the transfers create.
#include "devices/ComponentSetup.h"

#include "AsfRegistration.h"
#include "CodecRegistration.h"
#include "MediaInfoObject.h"
#include "com/Com.h"
#include "mediagraph/FilterGraph.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include <mutex>

void RegisterTransferComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        ComPtr<IGraphBuilder> probe;
        if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    probe.GetVoidAddress())))
            com::RegisterLocalClass(CLSID_FilterGraph,
                                    [](REFIID riid, void** ppv) { return mg::CreateFilterGraph(riid, ppv); });
        codecs::RegisterCodecComponents();
        codecs::RegisterAsfWriter();
        mediainfo::RegisterMediaInfoClass();
    });
}
