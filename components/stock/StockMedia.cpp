// The stock splitter and decoders: the codec layer's demultiplexer over every container and its
// decoders over every codec, under the platform's own names and a merit below the outside ones.
#include "StockMedia.h"

#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"

#include "com/Com.h"
#include "mediagraph/Errors.h"
#include "mediagraph/FilterFactory.h"
#include "mediagraph/Uuids.h"

#include <functional>
#include <mutex>

namespace stock {

namespace {

// Below every outside decoder, the filter library's "unlikely" AC3 decoder included.
constexpr DWORD kStockMerit = MERIT_UNLIKELY - 0x100;

struct StockEntry {
    CLSID clsid;
    std::function<IBaseFilter*()> create;
};

std::vector<StockEntry> Creators() {
    using codecs::CDecoderFilter;
    auto decoder = [](CDecoderFilter::Kind kind, const char16_t* name, CLSID clsid) {
        return [=]() -> IBaseFilter* {
            ComPtr<CDecoderFilter> f = core::MakeCom<CDecoderFilter>(kind, name, clsid);
            return f ? static_cast<IBaseFilter*>(f.Detach()) : nullptr;
        };
    };
    return {
        {CLSID_StockSplitter,
         []() -> IBaseFilter* {
             ComPtr<codecs::CDemultiplexerFilter> f = core::MakeCom<codecs::CDemultiplexerFilter>(
                 codecs::DemuxFamily::Any, u"Stock Splitter", CLSID_StockSplitter);
             return f ? static_cast<IBaseFilter*>(f.Detach()) : nullptr;
         }},
        {CLSID_StockVideoDecoder,
         decoder(CDecoderFilter::Kind::AnyVideo, u"Stock Video Decoder", CLSID_StockVideoDecoder)},
        {CLSID_StockAudioDecoder,
         decoder(CDecoderFilter::Kind::AnyAudio, u"Stock Audio Decoder", CLSID_StockAudioDecoder)},
    };
}

} // namespace

std::vector<mg::RegisteredFilter> StockMediaRegistrations() {
    using mg::RegisteredPin;
    std::vector<mg::RegisteredFilter> list;
    list.push_back({CLSID_StockSplitter,
                    u"Stock Splitter",
                    kStockMerit,
                    CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"Input", false, false, {{MEDIATYPE_Stream, GUID_NULL}}},
                     RegisteredPin{u"Video", true, false, {{MEDIATYPE_Video, GUID_NULL}}},
                     RegisteredPin{u"Audio", true, false, {{MEDIATYPE_Audio, GUID_NULL}}}}});
    list.push_back({CLSID_StockVideoDecoder,
                    u"Stock Video Decoder",
                    kStockMerit,
                    CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"In", false, false, {{MEDIATYPE_Video, GUID_NULL}}},
                     RegisteredPin{u"Out", true, false, {{MEDIATYPE_Video, MEDIASUBTYPE_I420}}}}});
    list.push_back({CLSID_StockAudioDecoder,
                    u"Stock Audio Decoder",
                    kStockMerit,
                    CLSID_LegacyAmFilterCategory,
                    {RegisteredPin{u"In", false, false, {{MEDIATYPE_Audio, GUID_NULL}}},
                     RegisteredPin{u"Out", true, false, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}}}}});
    return list;
}

void RegisterStockMediaFilters() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const StockEntry& e : Creators()) {
            auto create = e.create;
            mg::RegisterFilterFactory(e.clsid, [create](IBaseFilter** out) -> HRESULT {
                if (!out)
                    return E_POINTER;
                *out = create();
                return *out ? S_OK : E_OUTOFMEMORY;
            });
            com::RegisterLocalClass(e.clsid, [create](REFIID riid, void** ppv) -> HRESULT {
                IBaseFilter* f = create();
                if (!f)
                    return E_OUTOFMEMORY;
                HRESULT hr = f->QueryInterface(riid, ppv);
                f->Release();
                return hr;
            });
        }
        for (const mg::RegisteredFilter& f : StockMediaRegistrations())
            mg::AddBuiltInFilter(f);
    });
}

} // namespace stock
