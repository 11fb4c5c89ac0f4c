// Registration of the codec components.
#include "CodecRegistration.h"

#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "DvEncoderFilter.h"
#include "EncoderFilter.h"
#include "FrameRateConverterFilter.h"
#include "MultiplexerFilter.h"
#include "ResamplerFilter.h"
#include "ResizerFilter.h"

#include "mediagraph/Errors.h"
#include "mediagraph/Uuids.h"

#include <functional>
#include <mutex>

#if __has_include("mediagraph/FilterFactory.h")
#include "mediagraph/FilterCatalog.h"
#include "mediagraph/FilterFactory.h"
#define CODECS_HAVE_FILTER_CATALOG 1
#endif
#ifdef CODECS_HAVE_COM
#include "com/Com.h"
#endif
#ifdef CODECS_HAVE_REGISTRY
#include "core/Text.h"
#include "registry/Registry.h"
#endif

namespace codecs {

namespace {

using Creator = std::function<IBaseFilter*()>;

struct Entry {
    ComponentInfo info;
    Creator create;
    // Registered pin types: (output?, major, sub).
    std::vector<std::tuple<bool, GUID, GUID>> types;
};

template <typename T, typename... A> Creator Maker(A... a) {
    return [=]() -> IBaseFilter* {
        ComPtr<T> f = core::MakeCom<T>(a...);
        return f ? static_cast<IBaseFilter*>(f.Detach()) : nullptr;
    };
}

const std::vector<Entry>& Entries() {
    using K = CEncoderFilter::Kind;
    const GUID V = MEDIATYPE_Video, A = MEDIATYPE_Audio, S = MEDIATYPE_Stream;
    static const std::vector<Entry> entries = {
        {{CLSID_Mp4Demultiplexer, u"MP4 Demultiplexer", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDemultiplexerFilter>(DemuxFamily::Mp4),
         {{false, S, MEDIASUBTYPE_MP4}, {true, V, GUID_NULL}, {true, A, GUID_NULL}}},
        {{CLSID_MpegDemultiplexer, u"MPEG Demultiplexer", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDemultiplexerFilter>(DemuxFamily::ProgramStream),
         {{false, S, MEDIASUBTYPE_MPEG2_PROGRAM},
          {false, S, MEDIASUBTYPE_MPEG1System},
          {false, S, MEDIASUBTYPE_MPEG2_TRANSPORT},
          {true, V, GUID_NULL},
          {true, A, GUID_NULL}}},
        {{CLSID_Mpeg2VideoDecoder, u"MPEG-2 Video Decoder", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDecoderFilter>(CDecoderFilter::Kind::Mpeg2Video),
         {{false, V, MEDIASUBTYPE_MPEG2_VIDEO},
          {false, V, MEDIASUBTYPE_MPEG1Payload},
          {true, V, MEDIASUBTYPE_I420}}},
        {{CLSID_AvcDecoder, u"AVC Video Decoder", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDecoderFilter>(CDecoderFilter::Kind::Avc),
         {{false, V, MEDIASUBTYPE_H264}, {false, V, MEDIASUBTYPE_AVC1}, {true, V, MEDIASUBTYPE_I420}}},
        {{CLSID_DivxDecoder, u"DivX Video Decoder", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDecoderFilter>(CDecoderFilter::Kind::Mpeg4),
         {{false, V, MEDIASUBTYPE_MP4V},
          {false, V, MEDIASUBTYPE_DX50},
          {false, V, MEDIASUBTYPE_DIVX},
          {false, V, MEDIASUBTYPE_XVID},
          {false, V, MEDIASUBTYPE_H263},
          {true, V, MEDIASUBTYPE_I420}}},
        {{CLSID_AacDecoder, u"AAC Audio Decoder", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDecoderFilter>(CDecoderFilter::Kind::Aac),
         {{false, A, MEDIASUBTYPE_RAW_AAC1}, {true, A, MEDIASUBTYPE_PCM}}},
        {{CLSID_MpegAudioDecoder, u"MPEG Audio Decoder", MERIT_NORMAL, CLSID_LegacyAmFilterCategory},
         Maker<CDecoderFilter>(CDecoderFilter::Kind::MpegAudio),
         {{false, A, MEDIASUBTYPE_MPEG1AudioPayload},
          {false, A, MEDIASUBTYPE_MP3},
          {true, A, MEDIASUBTYPE_PCM}}},
        // Encoders, converters and multiplexers are only ever created by class identifier.
        {{CLSID_Mpeg2VideoEncoder, u"MPEG-2 Video Encoder", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CEncoderFilter>(K::Mpeg2Video),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_MPEG2_VIDEO}}},
        {{CLSID_Mp2AudioEncoder, u"MPEG-1 Layer 2 Audio Encoder", MERIT_DO_NOT_USE,
          CLSID_LegacyAmFilterCategory},
         Maker<CEncoderFilter>(K::Mp2),
         {{false, A, MEDIASUBTYPE_PCM}, {true, A, MEDIASUBTYPE_MPEG1AudioPayload}}},
        {{CLSID_AvcEncoder, u"AVC Video Encoder", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CEncoderFilter>(K::Avc),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_H264}}},
        {{CLSID_Mpeg4Part2Encoder, u"MPEG-4 Part 2 Video Encoder", MERIT_DO_NOT_USE,
          CLSID_LegacyAmFilterCategory},
         Maker<CEncoderFilter>(K::Mpeg4Part2),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_MP4V}, {true, V, MEDIASUBTYPE_H263}}},
        {{CLSID_AacEncoder, u"AAC Audio Encoder", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CEncoderFilter>(K::Aac),
         {{false, A, MEDIASUBTYPE_PCM}, {true, A, MEDIASUBTYPE_RAW_AAC1}}},
        {{CLSID_DivxEncoder, u"DivX Pro 5.x Codec", MERIT_DO_NOT_USE, CLSID_VideoCompressorCategory},
         Maker<CEncoderFilter>(K::Divx),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_DX50}}},
        {{CLSID_DvVideoEncoder, u"DV Video Encoder", MERIT_DO_NOT_USE, CLSID_VideoCompressorCategory},
         Maker<CDvEncoderFilter>(),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_dvsd}}},
        {{CLSID_AudioResampler, u"Audio Resampler", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CResamplerFilter>(),
         {{false, A, MEDIASUBTYPE_PCM}, {true, A, MEDIASUBTYPE_PCM}}},
        {{CLSID_FrameRateConverter, u"Frame Rate Converter", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CFrameRateConverterFilter>(),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_I420}}},
        {{CLSID_VideoResizer, u"Video Resizer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CResizerFilter>(),
         {{false, V, MEDIASUBTYPE_I420}, {true, V, MEDIASUBTYPE_I420}}},
        {{CLSID_Mpeg2Multiplexer, u"MPEG-2 Multiplexer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CMultiplexerFilter>(CMultiplexerFilter::Kind::ProgramStream),
         {{false, V, GUID_NULL}, {false, A, GUID_NULL}, {true, S, MEDIASUBTYPE_MPEG2_PROGRAM}}},
        {{CLSID_Mp4Multiplexer, u"MP4 Multiplexer", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CMultiplexerFilter>(CMultiplexerFilter::Kind::Mp4),
         {{false, V, GUID_NULL}, {false, A, GUID_NULL}, {true, S, MEDIASUBTYPE_MP4}}},
        {{CLSID_AviMultiplexer, u"AVI Mux", MERIT_DO_NOT_USE, CLSID_LegacyAmFilterCategory},
         Maker<CMultiplexerFilter>(CMultiplexerFilter::Kind::Avi),
         {{false, V, GUID_NULL}, {false, A, GUID_NULL}, {true, S, MEDIASUBTYPE_Avi}}},
    };
    return entries;
}

#ifdef CODECS_HAVE_REGISTRY
// HKCR\CLSID\{category}\Instance\{clsid}: "FriendlyName" and "CLSID", as the device enumerator reads them.
void WriteCategoryEntry(const ComponentInfo& c) {
    std::u16string key =
        u"CLSID\\" + core::GuidToU16String(c.category) + u"\\Instance\\" + core::GuidToU16String(c.clsid);
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    auto setText = [&](const char16_t* name, const std::u16string& v) {
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                       DWORD((v.size() + 1) * 2));
    };
    setText(u"FriendlyName", c.name);
    setText(u"CLSID", core::GuidToU16String(c.clsid));
    DWORD merit = DWORD(c.merit);
    RegSetValueExW(k, u"Merit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&merit), sizeof merit);
    RegCloseKey(k);
}
#endif

} // namespace

const std::vector<ComponentInfo>& CodecComponents() {
    static const std::vector<ComponentInfo> list = [] {
        std::vector<ComponentInfo> l;
        for (const Entry& e : Entries())
            l.push_back(e.info);
        return l;
    }();
    return list;
}

void RegisterCodecComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Entry& e : Entries()) {
            (void)e; // each part below is present only when its layer is linked
#ifdef CODECS_HAVE_FILTER_CATALOG
            Creator create = e.create;
            mg::RegisterFilterFactory(e.info.clsid, [create](IBaseFilter** out) -> HRESULT {
                if (!out)
                    return E_POINTER;
                *out = create();
                return *out ? S_OK : E_OUTOFMEMORY;
            });
            mg::RegisteredFilter rf;
            rf.clsid = e.info.clsid;
            rf.name = e.info.name;
            rf.merit = DWORD(e.info.merit);
            rf.category = e.info.category;
            for (const auto& [output, major, sub] : e.types) {
                mg::RegisteredPin pin;
                pin.output = output;
                pin.name = output ? u"Out" : u"In";
                pin.types.push_back({major, sub});
                rf.pins.push_back(pin);
            }
            mg::AddBuiltInFilter(rf);
#endif
#ifdef CODECS_HAVE_COM
            Creator make = e.create;
            com::RegisterLocalClass(e.info.clsid, [make](REFIID riid, void** ppv) -> HRESULT {
                IBaseFilter* f = make();
                if (!f)
                    return E_OUTOFMEMORY;
                HRESULT hr = f->QueryInterface(riid, ppv);
                f->Release();
                return hr;
            });
#endif
#ifdef CODECS_HAVE_REGISTRY
            if (e.info.category == CLSID_VideoCompressorCategory)
                WriteCategoryEntry(e.info);
#endif
        }
    });
}

} // namespace codecs
