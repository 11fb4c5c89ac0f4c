// CDESMapper: building the editing-services timeline, then preview, export and the format list.
#include "DESMapper.h"
#include "EffectChainValue.h"
#include "ExportComponents.h"

#include "com/Com.h"
#include "core/Guid.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/Errors.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/VideoSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

constexpr LONGLONG kForever = 0x7FFFFFFFFFFFFFFE;
constexpr long WS_CHILD_STYLE = 0x40000000;
// The format the effects are told while the timeline is built; the graph's own rate reaches
// them later through their wrappers.
constexpr long kBuildRate = 44100;
constexpr long kBuildChannels = 2;

template <typename T> bool ReadKey(IAbstractData* data, const GUID& key, T* value) {
    return SUCCEEDED(data->GetData(key, reinterpret_cast<BYTE*>(value), long(sizeof(T))));
}

// The name the render engine gives the filter of an effect node.
std::u16string EffectFilterName(long genId) {
    char name[48];
    std::snprintf(name, sizeof name, "DEXFILT%08XAudio Effect", unsigned(genId));
    return std::u16string(name, name + std::strlen(name));
}

void SetLevelSource(ITimelineTrack* track, ITrackFilter* filter) {
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(filter);
    track->SetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&value), long(sizeof value));
}

template <typename F> void ForEachTrack(ITimeline* timeline, F&& f) {
    long count = 0;
    if (!timeline || FAILED(timeline->GetTrackCount(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        ComPtr<ITimelineTrack> track;
        if (SUCCEEDED(timeline->GetTrack(i, track.GetAddressOf())) && track)
            f(track.Get());
    }
}

template <typename F> void ForEachClip(ITimelineTrack* track, F&& f) {
    ULONGLONG handle = 0;
    if (FAILED(track->GetFirstHandle(&handle)))
        return;
    while (handle != 0) {
        f(handle);
        if (FAILED(track->GetNextHandle(&handle)))
            break;
    }
}

} // namespace

CDESMapper::CDESMapper() {
    ravelin::RegisterExportComponents();
    handlers_ = CreateTargetHandlerList();
    // The editing program offers every format but MP3.
    if (handlers_ && handlers_->size() > std::size_t(FORMAT_MP3))
        handlers_->erase(handlers_->begin() + FORMAT_MP3);
}

std::span<const com::DispatchEntry<CDESMapper>> CDESMapper::DispatchTable() {
    using T = CDESMapper;
    using I = IDESMapper;
    static const com::DispatchEntry<T> kTable[] = {
        {u"BuildTimeline", 1, &T::Dispatch<&I::BuildTimeline>},
        {u"Stop", 3, &T::Dispatch<&I::Stop>},
        {u"Pause", 4, &T::Dispatch<&I::Pause>},
        {u"IsPlaying", 5, &T::Dispatch<&I::IsPlaying>},
        {u"GetPlayPosition", 6, &T::Dispatch<&I::GetPlayPosition>},
        {u"StartExport", 8, &T::Dispatch<&I::StartExport>},
        {u"GetExportProgress", 9, &T::Dispatch<&I::GetExportProgress>},
        {u"CancelExport", 10, &T::Dispatch<&I::CancelExport>},
        {u"GetFormatCount", 11, &T::Dispatch<&I::GetFormatCount>},
        {u"GetFormatInfo", 12, &T::Dispatch<&I::GetFormatInfo>},
        {u"GetProfileName", 13, &T::Dispatch<&I::GetProfileName>},
    };
    return kTable;
}

void CDESMapper::OnFinalRelease() {
    if (graph_) {
        ComPtr<IMediaControl> control;
        if (SUCCEEDED(graph_->QueryInterface(uuidof<IMediaControl>(), control.GetVoidAddress())))
            control->Stop();
    }
    ReleaseGraph();
    if (timeline_)
        timeline_->RemoveNotifySink(this);
    timeline_ = nullptr;
    desTimeline_ = nullptr;
    pending_.clear();
    DeleteTargetHandlerList(std::move(handlers_));
}

std::string CDESMapper::BaseSourcePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&CDESMapper::BaseSourcePath), &info) || !info.dli_fname)
        return "init.wmv";
    std::string path = info.dli_fname;
    std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "init.wmv";
}

ComPtr<IAMTimelineObj> CDESMapper::NewNode(TIMELINE_MAJOR_TYPE type) {
    ComPtr<IAMTimelineObj> node;
    if (desTimeline_)
        desTimeline_->CreateEmptyNode(node.GetAddressOf(), type);
    return node;
}

namespace {

void AppendLayer(IAMTimelineObj* parent, IAMTimelineObj* child, long priority) {
    if (auto comp = ComPtr<IUnknown>(parent).As<IAMTimelineComp>(); comp && child)
        comp->VTrackInsBefore(child, priority);
}

void AddSource(IAMTimelineObj* track, IAMTimelineObj* source) {
    if (auto t = ComPtr<IUnknown>(track).As<IAMTimelineTrack>(); t && source)
        t->SrcAdd(source);
}

} // namespace

STDMETHODIMP CDESMapper::BuildTimeline(ITimeline* pTimeline, short nVideoWidth, short nVideoHeight,
                                       short nFramesPerSec, long nSamplesPerSec, short nChannelCount,
                                       short nBitsPerSample, VARIANT_BOOL) {
    if (timeline_)
        timeline_->RemoveNotifySink(this);
    timeline_ = pTimeline;
    desTimeline_ = nullptr;
    com::CreateInstance(CLSID_AMTimeline, desTimeline_);

    // Video group.
    ComPtr<IAMTimelineObj> videoGroup = NewNode(TIMELINE_MAJOR_TYPE_GROUP);
    if (auto group = ComPtr<IUnknown>(videoGroup).As<IAMTimelineGroup>()) {
        mg::CMediaType mt(MEDIATYPE_Video);
        if (nVideoWidth > 0) {
            mt.SetSubtype(MEDIASUBTYPE_RGB32);
            mt.SetTemporalCompression(false);
            mt.SetFormatType(FORMAT_VideoInfo);
            VIDEOINFOHEADER vih{};
            vih.bmiHeader.biSize = 40;
            vih.bmiHeader.biWidth = nVideoWidth;
            vih.bmiHeader.biHeight = nVideoHeight;
            vih.bmiHeader.biPlanes = 1;
            vih.bmiHeader.biBitCount = 32;
            vih.bmiHeader.biCompression = BI_RGB;
            const long height = nVideoHeight < 0 ? -long(nVideoHeight) : long(nVideoHeight);
            vih.bmiHeader.biSizeImage = DWORD(((32L * nVideoWidth + 31) & ~31L) / 8 * height);
            mt.SetFormat(&vih, sizeof vih);
            mt.SetSampleSize(vih.bmiHeader.biSizeImage);
            group->SetMediaType(&mt);
            group->SetOutputFPS(double(nFramesPerSec));
        } else {
            group->SetMediaType(&mt);
        }
        desTimeline_->AddGroup(videoGroup);
    }

    // Audio group.
    ComPtr<IAMTimelineObj> audioGroup = NewNode(TIMELINE_MAJOR_TYPE_GROUP);
    if (auto group = ComPtr<IUnknown>(audioGroup).As<IAMTimelineGroup>()) {
        mg::CMediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
        mt.SetFormatType(FORMAT_WaveFormatEx);
        WAVEFORMATEX wfx{};
        wfx.wFormatTag = 1;
        wfx.nChannels = WORD(nChannelCount);
        wfx.nSamplesPerSec = DWORD(nSamplesPerSec);
        wfx.wBitsPerSample = WORD(nBitsPerSample);
        wfx.nBlockAlign = WORD(nChannelCount * (nBitsPerSample / 8));
        wfx.nAvgBytesPerSec = DWORD(wfx.nBlockAlign) * DWORD(nSamplesPerSec);
        mt.SetFormat(&wfx, sizeof wfx);
        mt.SetSampleSize(wfx.nBlockAlign);
        group->SetMediaType(&mt);
        desTimeline_->AddGroup(audioGroup);
    }

    // The base source under every video.
    if (ComPtr<IAMTimelineObj> base = NewNode(TIMELINE_MAJOR_TYPE_COMPOSITE)) {
        AppendLayer(videoGroup, base, -1);
        ComPtr<IAMTimelineObj> track = NewNode(TIMELINE_MAJOR_TYPE_TRACK);
        AppendLayer(base, track, 0);
        ComPtr<IAMTimelineObj> source = NewNode(TIMELINE_MAJOR_TYPE_SOURCE);
        if (auto src = ComPtr<IUnknown>(source).As<IAMTimelineSrc>()) {
            src->SetMediaTimes(0, kForever);
            source->SetStartStop(0, kForever);
            core::Bstr name = core::Bstr::FromUtf8(BaseSourcePath());
            src->SetMediaName(name);
            AddSource(track, source);
        }
    }

    ForEachTrack(pTimeline, [&](ITimelineTrack* track) {
        GUID type{};
        track->GetTrackType(&type);
        ComPtr<IAMTimelineObj> audio = NewNode(TIMELINE_MAJOR_TYPE_COMPOSITE);
        AppendLayer(audioGroup, audio, -1);
        AddTrackEffects(audio, track);
        if (type == TRACKTYPE_AUDIO) {
            MapAudioClips(audio, track);
        } else {
            ComPtr<IAMTimelineObj> video = NewNode(TIMELINE_MAJOR_TYPE_COMPOSITE);
            AppendLayer(videoGroup, video, -1);
            MapVideoClips(video, audio, track);
        }
    });

    if (pTimeline)
        pTimeline->AddNotifySink(this);
    return S_OK;
}

void CDESMapper::AddTrackEffects(IAMTimelineObj* composite, ITimelineTrack* track) {
    auto effectable = ComPtr<IUnknown>(composite).As<IAMTimelineEffectable>();
    if (!effectable)
        return;
    auto addEffect = [&](const CLSID& subObject) -> long {
        ComPtr<IAMTimelineObj> node = NewNode(TIMELINE_MAJOR_TYPE_EFFECT);
        if (!node)
            return -1;
        node->SetStartStop(0, kForever);
        node->SetSubObjectGUID(subObject);
        if (FAILED(effectable->EffectInsBefore(node, -1)))
            return -1;
        long genId = 0;
        node->GetGenID(&genId);
        return genId;
    };

    const long filterId = addEffect(CLSID_TrackFilter);
    if (filterId >= 0) {
        std::int32_t id = std::int32_t(filterId);
        track->SetData(DATAKEY_TRACK_FILTER_ID, reinterpret_cast<BYTE*>(&id), 4);
    }

    // Only the effects before an unreadable entry are played; the program reports that entry.
    std::vector<BYTE> value;
    if (!fenmarrow::GetEffectChainValue(track, value))
        return;
    auto create = [](const CLSID& clsid, IAudioEffect** effect) {
        return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<IAudioEffect>(),
                                reinterpret_cast<void**>(effect));
    };
    for (fenmarrow::EFFECTINFO& info :
         fenmarrow::ReadEffectChainValue(value.data(), value.size(), create, kBuildRate, kBuildChannels).entries) {
        const long genId = addEffect(CLSID_TransformWrapper);
        if (genId < 0)
            break;
        pending_.push_back({ComPtr<IUnknown>(info.effect.Get()), genId});
    }
}

void CDESMapper::MapAudioClips(IAMTimelineObj* composite, ITimelineTrack* track) {
    ComPtr<IAMTimelineObj> tracks[2] = {NewNode(TIMELINE_MAJOR_TYPE_TRACK),
                                        NewNode(TIMELINE_MAJOR_TYPE_TRACK)};
    AppendLayer(composite, tracks[0], -1);
    AppendLayer(composite, tracks[1], -1);
    int which = 0;
    ForEachClip(track, [&](ULONGLONG handle) {
        LONGLONG b = 0, e = 0, cb = 0, ce = 0;
        ComPtr<ITimelineSource> source;
        core::Bstr name;
        track->GetClipBounds(handle, &b, &e);
        track->GetClipCrop(handle, &cb, &ce);
        if (SUCCEEDED(track->GetClipSource(handle, source.GetAddressOf())) && source)
            source->GetSourceFilename(&name);
        ComPtr<IAMTimelineObj> node = NewNode(TIMELINE_MAJOR_TYPE_SOURCE);
        if (auto src = ComPtr<IUnknown>(node).As<IAMTimelineSrc>()) {
            src->SetMediaTimes(cb, ce);
            node->SetStartStop(b, e);
            src->SetMediaName(name);
            AddSource(tracks[which], node);
        }
        which ^= 1;
    });
}

void CDESMapper::MapVideoClips(IAMTimelineObj* video, IAMTimelineObj* audio, ITimelineTrack* track) {
    ComPtr<IAMTimelineObj> current = NewNode(TIMELINE_MAJOR_TYPE_TRACK);
    AppendLayer(video, current, 0);
    ComPtr<IAMTimelineObj> a1 = NewNode(TIMELINE_MAJOR_TYPE_TRACK), a2 = NewNode(TIMELINE_MAJOR_TYPE_TRACK);
    AppendLayer(audio, a1, 0);
    AppendLayer(audio, a2, 0);
    bool flag = true;

    std::vector<ULONGLONG> handles;
    ForEachClip(track, [&](ULONGLONG h) { handles.push_back(h); });
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const ULONGLONG handle = handles[i];
        LONGLONG b = 0, e = 0, cb = 0, ce = 0;
        ComPtr<ITimelineSource> source;
        core::Bstr name;
        track->GetClipBounds(handle, &b, &e);
        track->GetClipCrop(handle, &cb, &ce);
        ULONG streams = 0;
        if (SUCCEEDED(track->GetClipSource(handle, source.GetAddressOf())) && source) {
            source->GetSourceFilename(&name);
            if (auto vs = ComPtr<IUnknown>(source).As<IDESVideoSource>())
                vs->GetStreamTypes(&streams);
        }
        auto makeSource = [&](bool stretch) {
            ComPtr<IAMTimelineObj> node = NewNode(TIMELINE_MAJOR_TYPE_SOURCE);
            if (auto src = ComPtr<IUnknown>(node).As<IAMTimelineSrc>()) {
                src->SetMediaTimes(cb, ce);
                node->SetStartStop(b, e);
                src->SetMediaName(name);
                if (stretch)
                    src->SetStretchMode(RESIZEF_PRESERVEASPECTRATIO);
            }
            return node;
        };
        AddSource(current, makeSource(true));
        if (streams & RAVELIN_STREAM_AUDIO)
            AddSource(flag ? a1 : a2, makeSource(false));
        if (i + 1 < handles.size()) {
            LONGLONG nb = 0, ne = 0;
            track->GetClipBounds(handles[i + 1], &nb, &ne);
            if (nb < e)
                AddTransition(current, source, nb, std::min(e, ne));
            current = NewNode(TIMELINE_MAJOR_TYPE_TRACK);
            AppendLayer(video, current, 0);
        }
        flag = !flag;
    }
}

void CDESMapper::AddTransition(IAMTimelineObj* videoTrack, ITimelineSource* earlier, LONGLONG start,
                               LONGLONG stop) {
    std::int32_t value = 0;
    if (earlier && !ReadKey(earlier, DATAKEY_CLIP_TRANSITION, &value))
        value = 0;
    ComPtr<IAMTimelineObj> node = NewNode(TIMELINE_MAJOR_TYPE_TRANSITION);
    if (!node)
        return;
    node->SetStartStop(start, stop);
    if (value < 1) {
        core::Bstr fade = core::Bstr::FromUtf8(core::GuidToString(CLSID_DxtCrossFade));
        node->SetSubObjectGUIDB(fade);
    } else {
        node->SetSubObjectGUID(CLSID_DxtJpeg);
        ComPtr<IPropertySetter> setter;
        if (SUCCEEDED(com::CreateInstance(CLSID_PropertySetter, setter))) {
            core::Bstr propName(u"MaskNum");
            DEXTER_PARAM param{propName.Get(), 0, 1};
            DEXTER_VALUE v{};
            VariantInit(&v.v);
            v.v.vt = VT_BSTR;
            v.v.bstrVal = core::AllocBstrUtf8(std::to_string(value));
            v.rt = 0;
            v.dwInterp = DEXTERF_JUMP;
            setter->AddProp(param, &v);
            VariantClear(&v.v);
            node->SetPropertySetter(setter);
        }
    }
    if (auto transable = ComPtr<IUnknown>(videoTrack).As<IAMTimelineTransable>();
        transable && SUCCEEDED(transable->TransAdd(node)))
        if (auto trans = ComPtr<IUnknown>(node).As<IAMTimelineTrans>())
            trans->SetSwapInputs(TRUE);
}

// ---- Playing and exporting ------------------------------------------------------------------

HRESULT CDESMapper::CreateEngine(LONGLONG begin, LONGLONG end, bool renderOutputs) {
    if (!desTimeline_)
        return E_UNEXPECTED;
    HRESULT hr = com::CreateInstance(CLSID_RenderEngine, engine_);
    if (SUCCEEDED(hr))
        hr = engine_->SetTimelineObject(desTimeline_);
    if (SUCCEEDED(hr))
        hr = engine_->SetRenderRange(begin, end);
    if (SUCCEEDED(hr))
        hr = engine_->ConnectFrontEnd();
    if (SUCCEEDED(hr) && renderOutputs)
        hr = engine_->RenderOutputPins();
    if (SUCCEEDED(hr))
        hr = engine_->GetFilterGraph(graph_.GetAddressOf());
    if (SUCCEEDED(hr) && !graph_)
        hr = E_FAIL;
    if (FAILED(hr)) {
        ReleaseGraph();
        return hr;
    }
    BindFilters();
    return S_OK;
}

void CDESMapper::BindFilters() {
    ForEachTrack(timeline_, [&](ITimelineTrack* track) {
        std::int32_t id = 0;
        ComPtr<ITrackFilter> filter;
        if (ReadKey(track, DATAKEY_TRACK_FILTER_ID, &id)) {
            ComPtr<IBaseFilter> found;
            std::u16string name = EffectFilterName(id);
            if (SUCCEEDED(graph_->FindFilterByName(reinterpret_cast<LPCWSTR>(name.c_str()),
                                                   found.GetAddressOf())) &&
                found)
                filter = ComPtr<IUnknown>(found).As<ITrackFilter>();
        }
        if (filter) {
            float gain = 1.0f;
            if (!ReadKey(track, DATAKEY_TRACK_GAIN, &gain))
                gain = 1.0f;
            filter->SetGain(gain);
            levelSources_.emplace_back(filter.Get());
        }
        SetLevelSource(track, filter.Get());
    });
    for (PendingEffect& p : pending_) {
        ComPtr<IBaseFilter> found;
        std::u16string name = EffectFilterName(p.genId);
        if (SUCCEEDED(
                graph_->FindFilterByName(reinterpret_cast<LPCWSTR>(name.c_str()), found.GetAddressOf())) &&
            found)
            if (auto wrapper = ComPtr<IUnknown>(found).As<IAudioTransformWrapper>())
                wrapper->SetTransform(p.effect);
    }
    pending_.clear();
}

void CDESMapper::ReleaseGraph(bool discardOutput) {
    ForEachTrack(timeline_, [](ITimelineTrack* track) {
        // Only tracks that hold a level source get the null value.
        std::uintptr_t value = 0;
        if (ReadKey(track, DATAKEY_TRACK_LEVEL_SOURCE, &value))
            SetLevelSource(track, nullptr);
    });
    levelSources_.clear();
    if (engine_)
        engine_->ScrapIt();
    graph_ = nullptr;
    engine_ = nullptr;
    // The writers have let go of their files now.
    if (discardOutput && exporting_ && selected_)
        for (const std::string& file : selected_->GetOutputFiles(exportPath_)) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    exporting_ = false;
    selected_ = nullptr;
}

STDMETHODIMP CDESMapper::Play(LONG_PTR lptrOwner, LONGLONG nBegin, LONGLONG nEnd, RECT rcWindow) {
    if (exporting_)
        return VFW_E_WRONG_STATE;
    if (graph_) {
        auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>();
        return control ? control->Run() : E_FAIL;
    }
    playStart_ = nBegin;
    HRESULT hr = CreateEngine(nBegin, nEnd, true);
    if (FAILED(hr))
        return hr;
    if (auto window = mg::FindVideoWindow(graph_)) {
        window->put_Owner(OAHWND(lptrOwner));
        window->put_WindowStyle(WS_CHILD_STYLE);
        window->SetWindowPosition(rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                                  rcWindow.bottom - rcWindow.top);
    }
    auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>();
    hr = control ? control->Run() : E_FAIL;
    if (FAILED(hr)) {
        if (control)
            control->Stop();
        ReleaseGraph();
    }
    return hr;
}

STDMETHODIMP CDESMapper::Stop() {
    if (!graph_)
        return S_OK;
    if (auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>())
        control->Stop();
    ReleaseGraph();
    if (timeline_)
        timeline_->RemoveNotifySink(this);
    timeline_ = nullptr;
    return S_OK;
}

STDMETHODIMP CDESMapper::Pause() {
    if (graph_)
        if (auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>())
            control->Pause();
    return S_OK;
}

STDMETHODIMP CDESMapper::IsPlaying(VARIANT_BOOL* pbvPlaying) {
    if (!pbvPlaying)
        return E_POINTER;
    *pbvPlaying = graph_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CDESMapper::GetPlayPosition(VARIANT_BOOL vbFromZero, LONGLONG* pnPosition) {
    if (!pnPosition)
        return E_POINTER;
    if (!graph_)
        return E_FAIL;
    auto seeking = ComPtr<IUnknown>(graph_).As<IMediaSeeking>();
    if (!seeking)
        return E_FAIL;
    LONGLONG position = 0;
    HRESULT hr = seeking->GetCurrentPosition(&position);
    *pnPosition = vbFromZero ? position : position + playStart_;
    return hr;
}

STDMETHODIMP CDESMapper::MoveVideoWindow(RECT rcWindow) {
    if (!graph_)
        return S_FALSE;
    auto window = mg::FindVideoWindow(graph_);
    if (!window)
        return S_FALSE;
    window->SetWindowPosition(rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                              rcWindow.bottom - rcWindow.top);
    return S_OK;
}

LONGLONG CDESMapper::ProjectEnd() const {
    LONGLONG end = 0;
    ForEachTrack(timeline_, [&](ITimelineTrack* track) {
        ForEachClip(track, [&](ULONGLONG handle) {
            LONGLONG b = 0, e = 0;
            if (SUCCEEDED(track->GetClipBounds(handle, &b, &e)))
                end = std::max(end, e);
        });
    });
    return end;
}

STDMETHODIMP CDESMapper::StartExport(BSTR bstrOutputFilename, long niTargetHandler, long niProfile) {
    if (!handlers_ || niTargetHandler < 0 || std::size_t(niTargetHandler) >= handlers_->size())
        return E_FAIL;
    if (graph_ || engine_)
        return VFW_E_WRONG_STATE;
    CTargetHandler* handler = (*handlers_)[std::size_t(niTargetHandler)].get();
    handler->SelectProfile(int(niProfile));
    projectEnd_ = ProjectEnd();
    HRESULT hr = CreateEngine(0, projectEnd_, false);
    if (FAILED(hr))
        return hr;
    exportPath_ = core::BstrToUtf8(bstrOutputFilename);
    selected_ = handler;
    exporting_ = true;
    ComPtr<IPin> videoIn, audioIn, videoOut, audioOut;
    auto fail = [&](HRESULT failure) {
        if (auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>())
            control->Stop();
        ReleaseGraph(true);
        return failure;
    };
    if (FAILED(hr = handler->Prepare(exportPath_, graph_, videoIn.GetAddressOf(), audioIn.GetAddressOf())))
        return fail(hr);
    if (FAILED(hr = engine_->GetGroupOutputPin(0, videoOut.GetAddressOf())) ||
        FAILED(hr = engine_->GetGroupOutputPin(1, audioOut.GetAddressOf())))
        return fail(hr);
    // An audio-only format hands out no video input: the video group's output stays unconnected.
    if (audioIn && FAILED(hr = graph_->Connect(audioOut, audioIn)))
        return fail(hr);
    if (videoIn && FAILED(hr = graph_->Connect(videoOut, videoIn)))
        return fail(hr);
    if (!audioIn && !videoIn)
        return fail(E_FAIL);
    if (FAILED(hr = handler->CompleteGraph()))
        return fail(hr);
    auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>();
    if (!control)
        return fail(E_FAIL);
    if (FAILED(hr = control->Run()))
        return fail(hr);
    return S_OK;
}

STDMETHODIMP CDESMapper::GetExportProgress(float* pfProgress, VARIANT_BOOL* pvbFinished) {
    if (!pfProgress || !pvbFinished)
        return E_POINTER;
    if (!graph_ || !exporting_)
        return E_FAIL;
    auto seeking = ComPtr<IUnknown>(graph_).As<IMediaSeeking>();
    auto events = ComPtr<IUnknown>(graph_).As<IMediaEvent>();
    auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>();
    // A graph whose writer does not pass seeking on (the ASF writer) has no position: its
    // progress stays at 0 until it completes.
    LONGLONG position = 0;
    if (!seeking || FAILED(seeking->GetCurrentPosition(&position)))
        position = 0;
    float progress = projectEnd_ > 0 ? float(double(position) / double(projectEnd_)) : 0.0f;
    *pfProgress = std::clamp(progress, 0.0f, 1.0f);
    *pvbFinished = VARIANT_FALSE;

    HRESULT failure = S_OK;
    bool complete = false;
    if (events) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            events->FreeEventParams(code, p1, p2);
            if (code == EC_COMPLETE) {
                complete = true;
                break;
            }
            if (code == EC_ERRORABORT) {
                failure = FAILED(HRESULT(p1)) ? HRESULT(p1) : E_FAIL;
                break;
            }
            if (code == EC_USERABORT) {
                failure = E_ABORT;
                break;
            }
        }
    }
    if (!complete && SUCCEEDED(failure) && control) {
        OAFilterState state = State_Running;
        if (SUCCEEDED(control->GetState(0, &state)) && state == State_Stopped)
            failure = E_FAIL; // stopped without completing
    }
    if (complete) {
        if (control) {
            control->StopWhenReady();
            control->Stop();
        }
        ReleaseGraph();
        *pfProgress = 1.0f;
        *pvbFinished = VARIANT_TRUE;
        return S_OK;
    }
    if (FAILED(failure)) {
        if (control)
            control->Stop();
        ReleaseGraph(true);
        *pvbFinished = VARIANT_TRUE;
        return failure;
    }
    return S_OK;
}

STDMETHODIMP CDESMapper::CancelExport() {
    if (!graph_)
        return E_FAIL;
    HRESULT hr = S_OK;
    if (auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>())
        hr = control->Stop();
    // A cut-off movie must not look like a finished one.
    ReleaseGraph(true);
    return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP CDESMapper::GetFormatCount(long* pnFormatCount) {
    if (!pnFormatCount)
        return E_POINTER;
    *pnFormatCount = handlers_ ? long(handlers_->size()) : 0;
    return S_OK;
}

STDMETHODIMP CDESMapper::GetFormatInfo(long niFormat, BSTR* pbstrDescription, BSTR* pbstrExtension,
                                       long* pnProfileCount) {
    if (!pbstrDescription || !pbstrExtension || !pnProfileCount)
        return E_POINTER;
    if (!handlers_ || niFormat < 0 || std::size_t(niFormat) >= handlers_->size())
        return E_FAIL;
    CTargetHandler& h = *(*handlers_)[std::size_t(niFormat)];
    std::vector<std::string> names;
    h.GetProfileNames(names);
    *pbstrDescription = core::AllocBstrUtf8(h.GetFormatName());
    *pbstrExtension = core::AllocBstrUtf8(h.GetFileExtension());
    *pnProfileCount = long(names.size());
    return S_OK;
}

STDMETHODIMP CDESMapper::GetProfileName(long niFormat, long niProfile, BSTR* pbstrName) {
    if (!pbstrName)
        return E_POINTER;
    *pbstrName = nullptr;
    if (!handlers_ || niFormat < 0 || std::size_t(niFormat) >= handlers_->size())
        return E_FAIL;
    std::vector<std::string> names;
    (*handlers_)[std::size_t(niFormat)]->GetProfileNames(names);
    if (niProfile < 0 || std::size_t(niProfile) >= names.size())
        return E_FAIL;
    *pbstrName = core::AllocBstrUtf8(names[std::size_t(niProfile)]);
    return S_OK;
}

STDMETHODIMP CDESMapper::FireCoreNotification(long nMessageId, IUnknown* punk) {
    if (!engine_)
        return S_OK;
    if (nMessageId != CORENOTIFY_GAIN_CHANGED)
        return E_NOTIMPL;
    if (auto track = ComPtr<IUnknown>(punk).As<IAbstractData>()) {
        float gain = 1.0f;
        std::uintptr_t level = 0;
        if (!ReadKey(track.Get(), DATAKEY_TRACK_GAIN, &gain))
            gain = 1.0f;
        if (ReadKey(track.Get(), DATAKEY_TRACK_LEVEL_SOURCE, &level) && level != 0) {
            // Only a filter this mapper holds is called.
            auto* filter = reinterpret_cast<ITrackFilter*>(level);
            for (const auto& held : levelSources_)
                if (held.Get() == filter) {
                    filter->SetGain(gain);
                    break;
                }
        }
    }
    return E_NOTIMPL;
}

STDMETHODIMP CDESMapper::GetEditingTimeline(IUnknown** ppTimeline) {
    if (!ppTimeline)
        return E_POINTER;
    *ppTimeline = desTimeline_.Get();
    if (!*ppTimeline)
        return S_FALSE;
    (*ppTimeline)->AddRef();
    return S_OK;
}
