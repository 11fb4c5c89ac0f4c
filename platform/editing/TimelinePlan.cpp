// Reading a timeline into the render engine's plan.
#include "editing/TimelinePlan.h"

#include "core/Automation.h"
#include "core/ComPtr.h"
#include "mediagraph/MediaType.h"

#include <algorithm>
#include <cstdlib>

namespace editing {

namespace {

template <class I>
ComPtr<I> As(IUnknown* u) {
    return ComPtr<IUnknown>(u).As<I>();
}

bool ReadClip(IAMTimelineObj* node, PlanClip* clip) {
    auto src = As<IAMTimelineSrc>(node);
    if (!src)
        return false;
    node->GetStartStop(&clip->start, &clip->stop);
    src->GetMediaTimes(&clip->mstart, &clip->mstop);
    core::Bstr name;
    src->GetMediaName(&name);
    clip->path = name.ToUtf8();
    src->GetStretchMode(&clip->stretch);
    return clip->stop > clip->start && !clip->path.empty();
}

void ReadClips(IAMTimelineObj* track, std::vector<PlanClip>* clips) {
    auto t = As<IAMTimelineTrack>(track);
    long n = 0;
    if (!t || FAILED(t->GetSourcesCount(&n)))
        return;
    for (long i = 0; i < n; ++i) {
        ComPtr<IAMTimelineObj> src;
        PlanClip clip;
        if (SUCCEEDED(t->GetSource(i, src.GetAddressOf())) && src && ReadClip(src, &clip))
            clips->push_back(std::move(clip));
    }
}

void ReadTransitions(IAMTimelineObj* track, std::vector<PlanTransition>* out) {
    auto t = As<IAMTimelineTransable>(track);
    long n = 0;
    if (!t || FAILED(t->TransGetCount(&n)))
        return;
    for (long i = 0; i < n; ++i) {
        ComPtr<IAMTimelineObj> node;
        if (FAILED(t->GetTransition(i, node.GetAddressOf())) || !node)
            continue;
        PlanTransition tr;
        node->GetStartStop(&tr.start, &tr.stop);
        GUID sub{};
        node->GetSubObjectGUID(&sub);
        tr.wipe = sub == CLSID_SMPTEWipe;
        if (auto trans = As<IAMTimelineTrans>(node)) {
            BOOL swap = FALSE;
            trans->GetSwapInputs(&swap);
            tr.swap = swap != FALSE;
        }
        ComPtr<IPropertySetter> setter;
        if (tr.wipe && node->GetPropertySetter(setter.GetAddressOf()) == S_OK && setter) {
            core::Variant v;
            core::Bstr key(u"MaskNum");
            if (setter->GetValue(key.Get(), &v) == S_OK && v.vt == VT_BSTR)
                tr.code = std::atoi(core::BstrToUtf8(v.bstrVal).c_str());
        }
        if (tr.stop > tr.start)
            out->push_back(tr);
    }
}

// The children of a composite by ascending priority.
template <class F>
void ForEachLayer(IAMTimelineObj* composite, F&& f) {
    auto comp = As<IAMTimelineComp>(composite);
    long n = 0;
    if (!comp || FAILED(comp->VTrackGetCount(&n)))
        return;
    for (long i = 0; i < n; ++i) {
        ComPtr<IAMTimelineObj> child;
        if (SUCCEEDED(comp->GetVTrack(i, child.GetAddressOf())) && child)
            f(child.Get());
    }
}

void ReadVideo(IAMTimelineObj* node, TimelinePlan* plan) {
    TIMELINE_MAJOR_TYPE type{};
    node->GetTimelineType(&type);
    if (type == TIMELINE_MAJOR_TYPE_TRACK) {
        PlanVideoLayer layer;
        ReadClips(node, &layer.clips);
        ReadTransitions(node, &layer.transitions);
        plan->video.push_back(std::move(layer));
        return;
    }
    ForEachLayer(node, [&](IAMTimelineObj* child) { ReadVideo(child, plan); });
}

void ReadAudioComposite(IAMTimelineObj* node, TimelinePlan* plan) {
    PlanAudioComposite comp;
    TIMELINE_MAJOR_TYPE type{};
    node->GetTimelineType(&type);
    if (type == TIMELINE_MAJOR_TYPE_TRACK)
        ReadClips(node, &comp.clips);
    else
        ForEachLayer(node, [&](IAMTimelineObj* track) { ReadClips(track, &comp.clips); });
    if (auto effectable = As<IAMTimelineEffectable>(node)) {
        long n = 0;
        effectable->EffectGetCount(&n);
        for (long i = 0; i < n; ++i) {
            ComPtr<IAMTimelineObj> effect;
            if (FAILED(effectable->GetEffect(effect.GetAddressOf(), i)) || !effect)
                continue;
            PlanEffect e;
            effect->GetGenID(&e.genId);
            effect->GetSubObjectGUID(&e.clsid);
            comp.effects.push_back(e);
        }
    }
    plan->audio.push_back(std::move(comp));
}

} // namespace

LONGLONG TimelinePlan::End() const {
    constexpr LONGLONG kForever = 0x7FFFFFFFFFFFFFFE;
    LONGLONG end = 0;
    auto add = [&](const std::vector<PlanClip>& clips) {
        for (const PlanClip& c : clips)
            if (c.stop < kForever)
                end = std::max(end, c.stop);
    };
    for (const PlanVideoLayer& layer : video)
        add(layer.clips);
    for (const PlanAudioComposite& comp : audio)
        add(comp.clips);
    return end;
}

HRESULT ReadTimelinePlan(IAMTimeline* timeline, TimelinePlan* plan) {
    if (!timeline || !plan)
        return E_POINTER;
    *plan = TimelinePlan{};
    long groups = 0;
    timeline->GetGroupCount(&groups);
    for (long g = 0; g < groups; ++g) {
        ComPtr<IAMTimelineObj> node;
        if (FAILED(timeline->GetGroup(node.GetAddressOf(), g)) || !node)
            continue;
        auto group = As<IAMTimelineGroup>(node);
        mg::CMediaType mt;
        if (!group || FAILED(group->GetMediaType(&mt)))
            continue;
        if (mt.majortype == MEDIATYPE_Video && !plan->hasVideo) {
            plan->hasVideo = true;
            group->GetOutputFPS(&plan->fps);
            if (plan->fps <= 0)
                plan->fps = 25;
            auto vih = mt.ReadFormat<VIDEOINFOHEADER>();
            if (vih && mt.formattype == FORMAT_VideoInfo) {
                plan->width = int(vih->bmiHeader.biWidth);
                plan->height = std::abs(int(vih->bmiHeader.biHeight));
            }
            // A group without a size renders at the common small size.
            if (plan->width <= 0 || plan->height <= 0) {
                plan->width = 320;
                plan->height = 240;
            }
            plan->width &= ~1;
            plan->height &= ~1;
            ForEachLayer(node, [&](IAMTimelineObj* child) { ReadVideo(child, plan); });
        } else if (mt.majortype == MEDIATYPE_Audio && !plan->hasAudio) {
            plan->hasAudio = true;
            if (auto wfx = mt.ReadFormat<WAVEFORMATEX>()) {
                plan->rate = int(wfx->nSamplesPerSec);
                plan->channels = int(wfx->nChannels);
            }
            if (plan->rate <= 0 || plan->channels <= 0)
                return E_INVALIDARG;
            ForEachLayer(node, [&](IAMTimelineObj* child) { ReadAudioComposite(child, plan); });
        }
    }
    return plan->hasVideo || plan->hasAudio ? S_OK : E_INVALIDARG;
}

} // namespace editing
