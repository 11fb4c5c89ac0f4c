// The render engine: a timeline source (composed video, one audio pin per audio composite), each
// composite's effect filters in node order under the names the mapper looks up
// ("DEXFILT%08XAudio Effect" with the node's generation number), and the group's audio mixer.
// Output pins: group 0 is the source's "Video", group 1 the mixer's "Output".
#include "editing/RenderEngine.h"

#include "com/Com.h"
#include "com/Server.h"
#include "core/ComObject.h"
#include "editing/AudioGroupMixer.h"
#include "editing/ClipReaders.h"
#include "editing/TimelinePlan.h"
#include "editing/TimelineSource.h"
#include "mediagraph/FilterGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace editing {

namespace {

// The stock renderers (components/stock) that RenderOutputPins connects the groups to.
constexpr CLSID kDefaultVideoRenderer = MakeGuid("70E102B0-5556-11CE-97C0-00AA0055595A");
constexpr CLSID kDefaultAudioRenderer = MakeGuid("79376820-07D0-11CF-A24D-0020AFD79767");

std::u16string EffectName(long genId) {
    char name[48];
    std::snprintf(name, sizeof name, "DEXFILT%08XAudio Effect", unsigned(genId));
    return std::u16string(name, name + std::strlen(name));
}

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION want) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.GetAddressOf())))
        return nullptr;
    for (;;) {
        ComPtr<IPin> pin;
        if (pins->Next(1, pin.GetAddressOf(), nullptr) != S_OK)
            break;
        PIN_DIRECTION dir{};
        if (SUCCEEDED(pin->QueryDirection(&dir)) && dir == want)
            return pin;
    }
    return nullptr;
}

// Every clip's file opens (and has the streams its group needs), so that a removed or damaged
// clip fails the build of the graph instead of the middle of an export.
HRESULT CheckClips(const TimelinePlan& plan) {
    std::set<std::string> seen;
    for (const PlanVideoLayer& layer : plan.video)
        for (const PlanClip& clip : layer.clips)
            if (seen.insert(clip.path).second) {
                VideoClipReader reader;
                if (HRESULT hr = reader.Open(clip.path); FAILED(hr))
                    return hr;
            }
    seen.clear();
    for (const PlanAudioComposite& comp : plan.audio)
        for (const PlanClip& clip : comp.clips)
            if (seen.insert(clip.path).second) {
                AudioClipReader reader;
                if (HRESULT hr = reader.Open(clip.path, plan.rate, plan.channels); FAILED(hr))
                    return hr;
            }
    return S_OK;
}

class CRenderEngine final : public core::ComObject<IRenderEngine> {
public:
    ~CRenderEngine() override { ScrapIt(); }

    STDMETHODIMP SetTimelineObject(IAMTimeline* timeline) override {
        ScrapIt();
        timeline_ = timeline;
        return S_OK;
    }
    STDMETHODIMP GetTimelineObject(IAMTimeline** timeline) override {
        if (!timeline)
            return E_POINTER;
        *timeline = timeline_.Get();
        if (*timeline)
            (*timeline)->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetRenderRange(LONGLONG start, LONGLONG stop) override {
        if (start < 0 || stop < start)
            return E_INVALIDARG;
        start_ = start;
        stop_ = stop;
        return S_OK;
    }
    STDMETHODIMP ConnectFrontEnd() override;
    STDMETHODIMP RenderOutputPins() override;
    STDMETHODIMP GetFilterGraph(IGraphBuilder** graph) override {
        if (!graph)
            return E_POINTER;
        *graph = graph_.Get();
        if (!*graph)
            return E_UNEXPECTED;
        (*graph)->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetGroupOutputPin(long group, IPin** pin) override {
        if (!pin)
            return E_POINTER;
        *pin = nullptr;
        if (!graph_)
            return E_UNEXPECTED;
        if (group == 0 && source_ && source_->VideoPin())
            *pin = source_->VideoPin();
        else if (group == 1 && mixer_)
            *pin = mixer_->Output();
        if (!*pin)
            return E_INVALIDARG;
        (*pin)->AddRef();
        return S_OK;
    }
    STDMETHODIMP ScrapIt() override {
        if (graph_)
            if (auto control = ComPtr<IUnknown>(graph_).As<IMediaControl>())
                control->Stop();
        graph_ = nullptr;
        source_ = nullptr;
        mixer_ = nullptr;
        return S_OK;
    }

private:
    HRESULT ConnectComposite(std::size_t index, IPin* from);

    ComPtr<IAMTimeline> timeline_;
    LONGLONG start_ = 0, stop_ = 0;
    std::shared_ptr<TimelinePlan> plan_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<CTimelineSource> source_;
    ComPtr<CAudioGroupMixer> mixer_;
};

STDMETHODIMP CRenderEngine::ConnectFrontEnd() {
    if (!timeline_)
        return E_UNEXPECTED;
    ScrapIt();
    auto plan = std::make_shared<TimelinePlan>();
    if (HRESULT hr = ReadTimelinePlan(timeline_, plan.get()); FAILED(hr))
        return hr;
    if (HRESULT hr = CheckClips(*plan); FAILED(hr))
        return hr;
    plan_ = plan;
    // A range open at the end stops where the last clip does (the base source runs forever).
    const LONGLONG end = plan_->End();
    LONGLONG stop = std::min(stop_, std::max(end, start_));
    HRESULT hr = mg::CreateFilterGraph(uuidof<IGraphBuilder>(), graph_.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    source_ = ComPtr<CTimelineSource>(new CTimelineSource(plan_, start_, stop));
    if (FAILED(hr = graph_->AddFilter(source_.Get(), reinterpret_cast<LPCWSTR>(u"Timeline Source"))))
        return ScrapIt(), hr;
    if (plan_->hasAudio) {
        const auto& pins = source_->AudioPins();
        mixer_ = ComPtr<CAudioGroupMixer>(new CAudioGroupMixer(int(pins.size()), plan_->rate, plan_->channels, pins[0]->BlockFrames()));
        if (FAILED(hr = graph_->AddFilter(mixer_.Get(), reinterpret_cast<LPCWSTR>(u"Audio Group Mixer"))))
            return ScrapIt(), hr;
        for (std::size_t i = 0; i < pins.size(); ++i)
            if (FAILED(hr = ConnectComposite(i, pins[i])))
                return ScrapIt(), hr;
    }
    return S_OK;
}

HRESULT CRenderEngine::ConnectComposite(std::size_t index, IPin* from) {
    ComPtr<IPin> out(from);
    if (index < plan_->audio.size())
        for (const PlanEffect& effect : plan_->audio[index].effects) {
            // An effect whose filter cannot be made is left out of the chain.
            ComPtr<IBaseFilter> filter;
            if (FAILED(com::CreateInstance(effect.clsid, filter)) || !filter)
                continue;
            const std::u16string name = EffectName(effect.genId);
            if (FAILED(graph_->AddFilter(filter, reinterpret_cast<LPCWSTR>(name.c_str()))))
                continue;
            ComPtr<IPin> in = FirstPin(filter, PINDIR_INPUT), next = FirstPin(filter, PINDIR_OUTPUT);
            if (!in || !next || FAILED(graph_->ConnectDirect(out, in, nullptr))) {
                graph_->RemoveFilter(filter);
                continue;
            }
            out = next;
        }
    return graph_->ConnectDirect(out, mixer_->Input(index), nullptr);
}

STDMETHODIMP CRenderEngine::RenderOutputPins() {
    if (!graph_)
        return E_UNEXPECTED;
    const struct {
        long group;
        CLSID clsid;
        const char16_t* name;
    } outputs[] = {{0, kDefaultVideoRenderer, u"Video Renderer"}, {1, kDefaultAudioRenderer, u"Audio Renderer"}};
    for (const auto& o : outputs) {
        ComPtr<IPin> out;
        if (FAILED(GetGroupOutputPin(o.group, out.GetAddressOf())))
            continue; // the timeline has no such group
        ComPtr<IBaseFilter> renderer;
        HRESULT hr = com::CreateInstance(o.clsid, renderer);
        if (SUCCEEDED(hr))
            hr = graph_->AddFilter(renderer, reinterpret_cast<LPCWSTR>(o.name));
        ComPtr<IPin> in = SUCCEEDED(hr) ? FirstPin(renderer, PINDIR_INPUT) : nullptr;
        if (SUCCEEDED(hr) && !in)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = graph_->ConnectDirect(out, in, nullptr);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

void RegisterRenderEngineClass() {
    static const bool once = [] {
        com::RegisterLocalClass(CLSID_RenderEngine, com::CreateObject<CRenderEngine>);
        return true;
    }();
    (void)once;
}

} // namespace editing
