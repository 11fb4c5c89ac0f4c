// Registration of the ASF writer.
#include "AsfRegistration.h"

#include "AsfWriterFilter.h"

#include "mediagraph/Errors.h"
#include "mediagraph/Uuids.h"

#include <mutex>

#if __has_include("mediagraph/FilterFactory.h")
#include "mediagraph/FilterCatalog.h"
#include "mediagraph/FilterFactory.h"
#define CODECS_HAVE_FILTER_CATALOG 1
#endif
#ifdef CODECS_HAVE_COM
#include "com/Com.h"
#endif

namespace codecs {

namespace {
[[maybe_unused]] IBaseFilter* MakeWriter() {
    ComPtr<CAsfWriterFilter> f = core::MakeCom<CAsfWriterFilter>();
    return f ? static_cast<IBaseFilter*>(static_cast<mg::CBaseFilter*>(f.Detach())) : nullptr;
}
} // namespace

void RegisterAsfWriter() {
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef CODECS_HAVE_FILTER_CATALOG
        mg::RegisterFilterFactory(CLSID_WMAsfWriter, [](IBaseFilter** out) -> HRESULT {
            if (!out)
                return E_POINTER;
            *out = MakeWriter();
            return *out ? S_OK : E_OUTOFMEMORY;
        });
        mg::RegisteredFilter rf;
        rf.clsid = CLSID_WMAsfWriter;
        rf.name = u"WM ASF Writer";
        rf.merit = MERIT_DO_NOT_USE;
        rf.category = CLSID_LegacyAmFilterCategory;
        rf.pins = {{u"Video Input 01", false, true, {{MEDIATYPE_Video, MEDIASUBTYPE_I420}}},
                   {u"Audio Input 01", false, true, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}}}};
        mg::AddBuiltInFilter(rf);
#endif
#ifdef CODECS_HAVE_COM
        com::RegisterLocalClass(CLSID_WMAsfWriter, [](REFIID riid, void** ppv) -> HRESULT {
            IBaseFilter* f = MakeWriter();
            if (!f)
                return E_OUTOFMEMORY;
            HRESULT hr = f->QueryInterface(riid, ppv);
            f->Release();
            return hr;
        });
#endif
    });
}

} // namespace codecs
