// Format handler base: profiles, option lists and the converter insertion steps.
#include "handlers/TargetHandler.h"

#include "handlers/CodecIds.h"

#include "engine/GraphHelpers.h"
#include "engine/ModuleConfigCalls.h"

#include "IModuleConfig.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/FormatBlocks.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/Uuids.h"
#include "registry/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace handler_param;

CTargetHandler::~CTargetHandler() = default;

void CTargetHandler::AddProfile(UINT nameId, const VideoSettings& video, const AudioSettings& audio,
                                const std::vector<BYTE>& extra) {
    m_profiles.push_back(
        std::make_unique<CTargetProfile>(nameId, video, audio, extra.data(), UINT(extra.size())));
}

void CTargetHandler::SelectProfile(int index) {
    if (index < 0 || index >= int(m_profiles.size()))
        return;
    const CTargetProfile& p = *m_profiles[std::size_t(index)];
    m_audio = p.m_audio;
    m_video = p.m_video;
    m_extra = p.m_extra;
    m_nProfile = index;
}

void CTargetHandler::GetProfileNames(std::vector<std::string>& names) const {
    for (const auto& p : m_profiles)
        names.push_back(p->m_strName);
}

LONG CTargetHandler::GetExtraValue(int n) const {
    LONG v = 0;
    if (n >= 0 && std::size_t(n + 1) * sizeof v <= m_extra.size())
        std::memcpy(&v, m_extra.data() + std::size_t(n) * sizeof v, sizeof v);
    return v;
}

void CTargetHandler::GetResolutions(std::vector<Resolution>& sizes) {
    for (Resolution r : {Resolution{0, 0},
                         {320, 240},
                         {480, 360},
                         {640, 480},
                         {720, 480},
                         {720, 576},
                         {1280, 720},
                         {1440, 720},
                         {1440, 1080},
                         {1920, 1080}})
        sizes.push_back(r);
}

void CTargetHandler::GetVideoBitrateRange(int& minimum, int& maximum) {
    minimum = 192;
    maximum = 30000;
}

void CTargetHandler::GetAudioBitrates(std::vector<int>& rates) {
    rates.push_back(0);
}

void CTargetHandler::GetFrameRates(std::vector<int>& rates) {
    for (int r : {0, 2400, 2500, -2997, 3000})
        rates.push_back(r);
}

void CTargetHandler::GetSampleRates(std::vector<int>& rates) {
    for (int r : {0, 16000, 22050, 32000, 44100, 48000, 96000})
        rates.push_back(r);
}

Resolution FitInside(Resolution source, Resolution limit) {
    if (source.width <= 0 || source.height <= 0 || limit.width <= 0 || limit.height <= 0)
        return source;
    const double scale =
        std::min({1.0, double(limit.width) / source.width, double(limit.height) / source.height});
    auto even = [](double v, LONG max) {
        LONG e = LONG(std::floor(v / 2)) * 2;
        if (e > max)
            e -= 2;
        return std::max<LONG>(e, 2);
    };
    return {even(source.width * scale, limit.width), even(source.height * scale, limit.height)};
}

HRESULT FindFirstPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin) {
    return GetPinByMajorType(filter, direction, GUID_NULL, pin, 0);
}

HRESULT InsertFilterBefore(IBaseFilter* filter, IGraphBuilder* graph, IPin* pin) {
    if (!filter || !graph || !pin)
        return E_POINTER;
    ComPtr<IPin> upstream;
    HRESULT hr = pin->ConnectedTo(&upstream);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = graph->Disconnect(upstream)) || FAILED(hr = graph->Disconnect(pin)))
        return hr;
    if (FAILED(hr = graph->AddFilter(filter, nullptr)))
        return hr;
    ComPtr<IPin> in;
    ComPtr<IPin> out;
    if (FAILED(hr = FindFirstPin(filter, PINDIR_INPUT, &in)) ||
        FAILED(hr = FindFirstPin(filter, PINDIR_OUTPUT, &out)))
        return hr;
    if (FAILED(hr = graph->Connect(upstream, in)))
        return hr;
    return graph->Connect(out, pin);
}

HRESULT FindVideoCompressor(const std::u16string& prefix, IBaseFilter** filter) {
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    // The device enumerator's view of the category: one key per member under Instance, with its
    // "FriendlyName" and "CLSID".
    const std::u16string key =
        u"CLSID\\" + core::GuidToU16String(CLSID_VideoCompressorCategory) + u"\\Instance";
    HKEY instances = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &instances) != ERROR_SUCCESS)
        return E_FAIL;
    HRESULT result = E_FAIL;
    for (DWORD index = 0;; ++index) {
        char16_t sub[256];
        DWORD subLen = 256;
        if (RegEnumKeyExW(instances, index, sub, &subLen, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY member = nullptr;
        if (RegOpenKeyExW(instances, sub, 0, KEY_READ, &member) != ERROR_SUCCESS)
            continue;
        auto readString = [&](const char16_t* name) {
            char16_t buf[512] = {};
            DWORD size = sizeof buf - sizeof(char16_t);
            DWORD type = 0;
            if (RegQueryValueExW(member, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
                    ERROR_SUCCESS ||
                type != REG_SZ)
                return std::u16string();
            return std::u16string(buf);
        };
        const std::u16string friendly = readString(u"FriendlyName");
        const std::u16string clsidText = readString(u"CLSID");
        RegCloseKey(member);
        if (friendly.compare(0, prefix.size(), prefix) != 0)
            continue;
        auto clsid = core::GuidFromString(clsidText.empty() ? std::u16string_view(sub)
                                                            : std::u16string_view(clsidText));
        if (!clsid)
            continue;
        result = CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(filter));
        break;
    }
    RegCloseKey(instances);
    return result;
}

HRESULT AddFilterByClsid(IGraphBuilder* graph, const GUID& clsid, const char16_t* name,
                         ComPtr<IBaseFilter>& filter) {
    if (!graph)
        return E_FAIL;
    HRESULT hr = CreateFilter(clsid, filter);
    if (FAILED(hr))
        return hr;
    return graph->AddFilter(filter, name);
}

HRESULT GetPinByName(IBaseFilter* filter, const char16_t* name, ComPtr<IPin>& pin) {
    if (!filter)
        return E_POINTER;
    HRESULT hr = FindPinByName(filter, name, &pin);
    return FAILED(hr) || !pin ? E_FAIL : S_OK;
}

HRESULT GetSinkInputPin(IBaseFilter* filter, ComPtr<IPin>& pin) {
    if (SUCCEEDED(GetPinByName(filter, u"In", pin)) || SUCCEEDED(GetPinByName(filter, u"Input", pin)))
        return S_OK;
    return FindFirstPin(filter, PINDIR_INPUT, &pin);
}

HRESULT RemoveUnusedEncoder(IGraphBuilder* graph, IBaseFilter* encoder, IPin* input, bool& used) {
    used = IsPinConnected(input);
    if (used || !graph || !encoder)
        return S_OK;
    return graph->RemoveFilter(encoder);
}

HRESULT SetSinkFileName(IBaseFilter* filter, const std::string& path) {
    auto sink = ComPtr<IBaseFilter>(filter).As<IFileSinkFilter>();
    if (!sink)
        return E_FAIL;
    const std::u16string wide = core::Utf8ToUtf16(path);
    return sink->SetFileName(wide.c_str(), nullptr);
}

HRESULT UpstreamDuration(IPin* input, LONGLONG* duration) {
    if (!input || !duration)
        return E_POINTER;
    ComPtr<IPin> in = input;
    // A chain is finite; the bound keeps a cycle in a broken graph from looping forever.
    for (int step = 0; step < 64 && in; ++step) {
        ComPtr<IPin> out;
        if (FAILED(in->ConnectedTo(&out)) || !out)
            return VFW_E_NOT_CONNECTED;
        if (auto seeking = out.As<IMediaSeeking>()) {
            LONGLONG d = 0;
            if (SUCCEEDED(seeking->GetDuration(&d)) && d > 0) {
                *duration = d;
                return S_OK;
            }
        }
        ComPtr<IBaseFilter> filter = GetPinFilter(out);
        in = nullptr;
        if (filter)
            FindFirstPin(filter, PINDIR_INPUT, &in);
    }
    return E_FAIL;
}

HRESULT ConnectSilence(IGraphBuilder* graph, IPin* videoInput, IPin* audioInput) {
    LONGLONG duration = 0;
    HRESULT hr = UpstreamDuration(videoInput, &duration);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> silence;
    if (FAILED(hr = AddFilterByClsid(graph, CLSID_SilenceSource, u"Silence", silence)))
        return hr;
    ComPtr<IPin> out;
    if (FAILED(hr = FindFirstPin(silence, PINDIR_OUTPUT, &out)))
        return hr;
    auto seeking = out.As<IMediaSeeking>();
    if (!seeking)
        return E_NOINTERFACE;
    if (FAILED(hr = seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, &duration,
                                          AM_SEEKING_AbsolutePositioning)))
        return hr;
    return graph->ConnectDirect(out, audioInput, nullptr);
}

HRESULT ConfigureUI4(IBaseFilter* filter, std::initializer_list<std::pair<GUID, ULONG>> values) {
    auto config = ComPtr<IBaseFilter>(filter).As<IModuleConfig>();
    if (!config)
        return E_FAIL;
    for (const auto& [param, value] : values) {
        HRESULT hr = SetModuleParamUI4(config, param, value);
        if (FAILED(hr))
            return hr;
    }
    return CommitModuleConfig(config);
}

HRESULT CTargetHandler::InsertResampler(IGraphBuilder* graph, IPin* pin) {
    // Nothing to convert when the source has no stream for this pin.
    if (!IsPinConnected(pin))
        return S_OK;
    const int most = GetMaxAudioChannels();
    const int exact = GetExactAudioChannels();
    bool otherCount = false;
    AM_MEDIA_TYPE mt{};
    if ((most > 0 || exact > 0) && SUCCEEDED(pin->ConnectionMediaType(&mt))) {
        if (mt.formattype == FORMAT_WaveFormatEx && mt.pbFormat && mt.cbFormat >= sizeof(WAVEFORMATEX)) {
            const int channels = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat)->nChannels;
            otherCount = exact > 0 ? channels != exact : channels > most;
        }
        FreeMediaType(mt);
    }
    if (m_audio.sampleRate == 0 && !otherCount)
        return S_OK;
    ComPtr<IBaseFilter> resampler;
    HRESULT hr = CreateFilter(CLSID_AudioResampler, resampler);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = ConfigureUI4(resampler, {{kSampleRate, ULONG(m_audio.sampleRate)},
                                             {kMaxChannels, ULONG(most)},
                                             {kOutputChannels, ULONG(exact)}})))
        return hr;
    return InsertFilterBefore(resampler, graph, pin);
}

HRESULT CTargetHandler::InsertFrameRateConverter(IGraphBuilder* graph, IPin* pin) {
    if (m_video.frameRate == 0 || !IsPinConnected(pin))
        return S_OK;
    ComPtr<IBaseFilter> converter;
    HRESULT hr = CreateFilter(CLSID_FrameRateConverter, converter);
    if (FAILED(hr))
        return hr;
    // The signed rate travels as its 32-bit pattern (negative for the NTSC rates).
    if (FAILED(hr = ConfigureUI4(converter, {{kFrameRate, static_cast<ULONG>(m_video.frameRate)}})))
        return hr;
    return InsertFilterBefore(converter, graph, pin);
}

HRESULT CTargetHandler::InsertResizer(IPin* pin, IGraphBuilder* graph) {
    Resolution size{m_video.width, m_video.height};
    if (m_video.resizeMode != 0 && !IsPinConnected(pin))
        return S_OK;
    switch (m_video.resizeMode) {
    case 0:
        return S_OK;
    case 1:
        break;
    case 2: {
        if (!pin)
            return E_POINTER;
        AM_MEDIA_TYPE mt{};
        HRESULT hr = pin->ConnectionMediaType(&mt);
        if (FAILED(hr))
            return hr;
        Resolution source{0, 0};
        bool known = false;
        if (mt.formattype == FORMAT_VideoInfo && mt.pbFormat && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) {
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
            source = {vih->bmiHeader.biWidth, std::abs(vih->bmiHeader.biHeight)};
            known = true;
        } else if (mt.formattype == FORMAT_VideoInfo2 && mt.pbFormat &&
                   mt.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat);
            source = {vih->bmiHeader.biWidth, std::abs(vih->bmiHeader.biHeight)};
            known = true;
        }
        FreeMediaType(mt);
        if (!known)
            return E_FAIL;
        if (source.width < size.width && source.height < size.height)
            return S_OK;
        size = FitInside(source, size);
        break;
    }
    default:
        return E_FAIL;
    }
    ComPtr<IBaseFilter> resizer;
    HRESULT hr = CreateFilter(CLSID_VideoResizer, resizer);
    if (FAILED(hr))
        return hr;
    if (size.width == 1920 && size.height == 1080)
        hr = ConfigureUI4(resizer, {{kResizeEnabled, 1},
                                    {kResizeWidth, ULONG(size.width)},
                                    {kResizeHeight, ULONG(size.height)},
                                    {kResizeFullHd, 1}});
    else
        hr = ConfigureUI4(
            resizer,
            {{kResizeEnabled, 1}, {kResizeWidth, ULONG(size.width)}, {kResizeHeight, ULONG(size.height)}});
    if (FAILED(hr))
        return hr;
    return InsertFilterBefore(resizer, graph, pin);
}

HRESULT CTargetHandler::InsertVideoConverters(IGraphBuilder* graph, IPin* pin) {
    HRESULT hr = InsertFrameRateConverter(graph, pin);
    if (FAILED(hr))
        return hr;
    return InsertResizer(pin, graph);
}
