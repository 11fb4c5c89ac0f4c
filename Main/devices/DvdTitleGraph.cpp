// The DVD title's source graph.
#include "devices/DvdTitleGraph.h"

#include "devices/DvdPositions.h"

#include "engine/GraphHelpers.h"
#include "engine/ModuleConfigCalls.h"
#include "engine/TranscodeTask.h"

#include "DvdStreamInterfaces.h"
#include "IModuleConfig.h"
#include "ParameterIds.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include <string>

namespace {

constexpr GUID kClsidMpegDemux = MakeGuid("136DCBF5-3874-4B70-AE3E-15997D6334F7");
constexpr GUID kClsidMpeg2Decoder = MakeGuid("BC4EB321-771F-4E9F-AF67-37C631ECA106");
constexpr const char16_t* kDemuxName = u"MPEG Demultiplexer";

HRESULT FindPinById(IBaseFilter* filter, const char16_t* id, ComPtr<IPin>& pin) {
    pin = nullptr;
    return filter->FindPin(id, &pin);
}

bool PaletteIsSet(const std::array<std::uint32_t, 16>& palette) {
    for (std::uint32_t c : palette)
        if (c)
            return true;
    return false;
}

} // namespace

std::int64_t TitleLengthUnits(const dvd::CTitleInfo& title) {
    return title.durationMs > 0 ? title.durationMs * 10'000 : std::int64_t(title.duration) * 10'000'000;
}

HRESULT CreateVobReader(const dvd::CTitleInfo& title, ComPtr<IBaseFilter>& reader) {
    HRESULT hr = CreateFilter(CLSID_VobReader, reader);
    if (FAILED(hr))
        return hr;
    auto source = reader.As<IFileSourceFilter>();
    auto vob = reader.As<IVobReader>();
    if (!source || !vob)
        return E_NOINTERFACE;
    const std::u16string pattern = core::Utf8ToUtf16(title.GetVobFile());
    if (FAILED(hr = source->Load(pattern.c_str(), nullptr)))
        return hr;
    for (const auto& range : title.ranges)
        if (FAILED(hr = vob->AddSectorRange(long(range.start), long(range.end))))
            return hr;
    return S_OK;
}

HRESULT ConfigureDemultiplexer(IBaseFilter* demux) {
    ComPtr<IModuleConfig> config;
    if (!demux || FAILED(demux->QueryInterface(IID_IModuleConfig, config.GetVoidAddress())))
        return E_FAIL;
    using namespace codecs::param;
    const std::pair<GUID, LONG> values[] = {{kDemuxDvd1, 1}, {kDemuxDvd2, 0x1000000}, {kDemuxDvd3, 0},
                                            {kDemuxDvd4, 0}, {kDemuxDvd5, 1},         {kDemuxDvd6, 1}};
    for (const auto& [param, value] : values)
        if (HRESULT hr = SetModuleParamI4(config, param, value); FAILED(hr))
            return hr;
    return CommitModuleConfig(config);
}

HRESULT FindOutputPinByIdPrefix(IBaseFilter* filter, const char16_t* prefix, ComPtr<IPin>& pin) {
    const std::u16string_view want(prefix);
    for (int n = 0;; ++n) {
        ComPtr<IPin> p;
        // The n-th output pin; an enumeration error comes back unchanged, the end as E_FAIL.
        if (HRESULT hr = GetPinByMajorType(filter, PINDIR_OUTPUT, GUID_NULL, &p, n); FAILED(hr))
            return hr;
        LPWSTR id = nullptr;
        if (FAILED(p->QueryId(&id)) || !id)
            continue;
        const std::u16string text(id);
        CoTaskMemFree(id);
        if (text.compare(0, want.size(), want) == 0) {
            pin = p;
            return S_OK;
        }
    }
}

HRESULT FindAudioPin(IBaseFilter* demux, int streamId, int index, ComPtr<IPin>& pin) {
    if (streamId >= 0) {
        for (int n = 0;; ++n) {
            ComPtr<IPin> p;
            if (FAILED(GetPinByMajorType(demux, PINDIR_OUTPUT, MEDIATYPE_Audio, &p, n)))
                break;
            ComPtr<IDemuxStreamId> ids;
            LONG id = -1;
            if (SUCCEEDED(p->QueryInterface(IID_IDemuxStreamId, ids.GetVoidAddress())) &&
                SUCCEEDED(ids->GetStreamId(&id)) && id == streamId) {
                pin = p;
                return S_OK;
            }
        }
    }
    pin = nullptr;
    return GetPinByMajorType(demux, PINDIR_OUTPUT, MEDIATYPE_Audio, &pin, index < 0 ? 0 : index);
}

std::u16string SubpicturePinName(int streamId) {
    const std::string name = "Subpicture (ID 189/" + std::to_string(streamId & 0xFF) + " @ Prog# 0)";
    return std::u16string(name.begin(), name.end());
}

ComPtr<IBaseFilter> FindDvdDemultiplexer(IGraphBuilder* graph) {
    ComPtr<IBaseFilter> demux;
    if (!graph || FAILED(graph->FindFilterByName(kDemuxName, &demux)))
        return nullptr;
    return demux;
}

HRESULT BuildTitleGraph(IGraphBuilder* graph, const dvd::CTitleInfo& title, ComPtr<IPin>& videoOut,
                        ComPtr<IPin>& audioOut, CTranscodeTask* task) {
    if (!graph)
        return E_POINTER;
    ComPtr<IBaseFilter> reader, demux, ac3, video;
    HRESULT hr = CreateVobReader(title, reader);
    if (FAILED(hr) || FAILED(hr = graph->AddFilter(reader, nullptr)))
        return hr;
    if (FAILED(hr = CreateFilter(kClsidMpegDemux, demux)) || FAILED(hr = ConfigureDemultiplexer(demux)) ||
        FAILED(hr = graph->AddFilter(demux, kDemuxName)))
        return hr;
    if (FAILED(hr = CreateFilter(CLSID_AC3Decoder, ac3)) || FAILED(hr = graph->AddFilter(ac3, nullptr)))
        return hr;
    if (FAILED(hr = CreateFilter(kClsidMpeg2Decoder, video)) || FAILED(hr = graph->AddFilter(video, nullptr)))
        return hr;

    // The chosen subpicture stream gets its pin even when its first subtitle lies beyond what
    // the demultiplexer probes at the start of the title.
    const int subpictureId = title.SelectedSubtitleStreamId();
    if (title.subtitleIndex >= 0 && subpictureId >= 0) {
        ComPtr<IDemuxExpectedStreams> expected;
        if (SUCCEEDED(demux->QueryInterface(IID_IDemuxExpectedStreams, expected.GetVoidAddress())))
            expected->ExpectStream(LONG(subpictureId));
    }

    ComPtr<IPin> readerOut, demuxIn;
    if (FAILED(hr = FindPinById(reader, u"Output", readerOut)) || FAILED(hr = FindPinById(demux, u"Input", demuxIn)) ||
        FAILED(hr = graph->ConnectDirect(readerOut, demuxIn, nullptr)))
        return hr;

    ComPtr<IPin> demuxVideo, decoderIn;
    if (FAILED(hr = FindOutputPinByIdPrefix(demux, u"Video", demuxVideo)) ||
        FAILED(hr = FindPinById(video, u"In", decoderIn)) ||
        FAILED(hr = graph->ConnectDirect(demuxVideo, decoderIn, nullptr)))
        return hr;
    if (task) {
        FindSeekingPin(demuxVideo, task);
        // Progress counts what the writers have, from the start position on: against the part
        // transferred, not the whole title (or the whole title set the demultiplexer sees).
        const std::int64_t length = TitleLengthUnits(title);
        const std::int64_t part =
            DvdTransferLength(ResolveDvdPositions(title.startPosition, title.stopPosition, length), length);
        if (part > 0)
            task->SetDuration(part);
    }

    ComPtr<IPin> demuxAudio;
    if (FAILED(hr = FindAudioPin(demux, title.SelectedAudioStreamId(), title.audioIndex, demuxAudio)))
        return hr;
    if (PinHasMediaType(demuxAudio, MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3) == S_OK) {
        ComPtr<IPin> ac3In, ac3Out;
        if (FAILED(hr = FindPinById(ac3, u"In", ac3In)) || FAILED(hr = graph->ConnectDirect(demuxAudio, ac3In, nullptr)) ||
            FAILED(hr = FindPinById(ac3, u"Out", ac3Out)))
            return hr;
        audioOut = ac3Out;
    } else {
        audioOut = demuxAudio;
    }

    // Subtitles: a failure leaves the title without them.
    if (title.subtitleIndex >= 0 && subpictureId >= 0) {
        ComPtr<IPin> demuxSub, decoderSub;
        const std::u16string name = SubpicturePinName(subpictureId);
        if (SUCCEEDED(FindPinById(demux, name.c_str(), demuxSub)) &&
            SUCCEEDED(FindPinById(video, u"SubPicture In", decoderSub))) {
            ComPtr<ISubpicturePalette> palette;
            if (PaletteIsSet(title.palette) &&
                SUCCEEDED(video->QueryInterface(IID_ISubpicturePalette, palette.GetVoidAddress())))
                palette->SetPalette(title.palette.data(), ULONG(title.palette.size()));
            graph->ConnectDirect(demuxSub, decoderSub, nullptr);
        }
    }

    ComPtr<IPin> decoderOut;
    if (FAILED(hr = FindPinById(video, u"Out", decoderOut)))
        return hr;
    videoOut = decoderOut;
    return S_OK;
}
