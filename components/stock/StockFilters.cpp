// The stock filters' class table: created through the COM class table when linked into a
// program, and as an in-process server (DllGetClassObject, DllRegisterServer) otherwise.
#include "StockFilters.h"

#include "FileSource.h"
#include "FileWriter.h"
#include "NullRenderer.h"
#include "SilenceSource.h"
#include "VideoRenderer.h"
#include "AudioRenderer.h"
#include "com/Server.h"
#include "mediagraph/FilterGraph.h"
#include "mediagraph/FilterRegistration.h"

namespace stock {
namespace {

template <typename T, bool Audio = false> HRESULT CreateFilterObject(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<IBaseFilter> f;
    if constexpr (std::is_same_v<T, CNullRenderer>)
        f = ComPtr<IBaseFilter>(core::MakeCom<CNullRenderer>(Audio).Get());
    else
        f = ComPtr<IBaseFilter>(core::MakeCom<T>().Get());
    if (!f)
        return E_OUTOFMEMORY;
    return f->QueryInterface(riid, ppv);
}

const com::ServerClass kClasses[] = {
    {CLSID_AsyncReader, u"File Source (Async.)", nullptr, nullptr, CreateFilterObject<CFileSource>},
    {CLSID_FileWriter, u"File writer", nullptr, nullptr, CreateFilterObject<CFileWriter>},
    {CLSID_NullRenderer, u"Null Renderer", nullptr, nullptr, CreateFilterObject<CNullRenderer, false>},
    {CLSID_NullAudioRenderer, u"Null Audio Renderer", nullptr, nullptr, CreateFilterObject<CNullRenderer, true>},
    {CLSID_SilenceSource, u"Silence Source", nullptr, nullptr, CreateFilterObject<CSilenceSource>},
    {CLSID_VideoRenderer, u"Video Renderer", nullptr, nullptr, CreateFilterObject<CVideoRenderer>},
    {CLSID_AudioRenderer, u"Audio Renderer", nullptr, nullptr, CreateFilterObject<CAudioRenderer>},
};

} // namespace

void RegisterStockFilters() {
    static const bool once = [] {
        mg::RegisterMediaGraphClasses();
        for (const com::ServerClass& c : kClasses)
            com::RegisterLocalClass(c.clsid, c.create);
        for (const mg::RegisteredFilter& f : StockFilterRegistrations())
            mg::AddBuiltInFilter(f);
        return true;
    }();
    (void)once;
}

void RegisterStockRenderers() {
    RegisterStockFilters();
    static const bool once = [] {
        for (const mg::RegisteredFilter& f : StockRendererRegistrations())
            mg::AddBuiltInFilter(f);
        return true;
    }();
    (void)once;
}

std::vector<mg::RegisteredFilter> StockRendererRegistrations() {
    using mg::RegisteredPin;
    return {
        {CLSID_VideoRenderer, u"Video Renderer", MERIT_PREFERRED, CLSID_LegacyAmFilterCategory,
         {RegisteredPin{u"Input", false, true, {{MEDIATYPE_Video, MEDIASUBTYPE_I420}, {MEDIATYPE_Video, MEDIASUBTYPE_RGB32}}}}},
        {CLSID_AudioRenderer, u"Audio Renderer", MERIT_PREFERRED, CLSID_LegacyAmFilterCategory,
         {RegisteredPin{u"Input", false, true, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}}}}},
    };
}

std::vector<mg::RegisteredFilter> StockFilterRegistrations() {
    using mg::RegisteredPin;
    std::vector<mg::RegisteredFilter> list;
    list.push_back({CLSID_AsyncReader, u"File Source (Async.)", MERIT_UNLIKELY, CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"Output", true, false, {{MEDIATYPE_Stream, GUID_NULL}}}}});
    list.push_back({CLSID_FileWriter, u"File writer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"in", false, true, {{GUID_NULL, GUID_NULL}}}}});
    list.push_back({CLSID_NullRenderer, u"Null Renderer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"In", false, true, {{GUID_NULL, GUID_NULL}}}}});
    list.push_back({CLSID_NullAudioRenderer, u"Null Audio Renderer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"In", false, true, {{MEDIATYPE_Audio, GUID_NULL}}}}});
    list.push_back({CLSID_SilenceSource, u"Silence Source", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"Output", true, false, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}}}}});
    return list;
}

} // namespace stock

// As an in-process server: the class keys plus the filter-category entries.
namespace {
const char stockAnchor = 0;
}

SUITE_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return com::ServerGetClassObject(stock::kClasses, clsid, riid, ppv);
}
SUITE_COM_EXPORT HRESULT DllCanUnloadNow() { return com::ServerCanUnloadNow(); }
SUITE_COM_EXPORT HRESULT DllRegisterServer() {
    HRESULT hr = com::ServerRegister(stock::kClasses, &stockAnchor);
    if (FAILED(hr))
        return hr;
    return mg::RegisterFilters(stock::StockFilterRegistrations());
}
SUITE_COM_EXPORT HRESULT DllUnregisterServer() {
    mg::UnregisterFilters(stock::StockFilterRegistrations());
    return com::ServerUnregister(stock::kClasses);
}
