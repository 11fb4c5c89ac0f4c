// The editing services' timeline: CAMTimeline hands out nodes of one class, CTimelineNode, which
// answers the interfaces of its kind; CPropertySetter holds the properties of a transition.
//
// Threads: one thread at a time (the builder's), like the platform's objects. A node keeps
// counted references to its children and a plain pointer to its parent (cleared when the child
// leaves), so releasing the timeline releases the whole tree.
#include "editing/AMTimeline.h"

#include "com/Com.h"
#include "com/Server.h"
#include "core/ComObject.h"
#include "core/Guid.h"
#include "core/Text.h"
#include "mediagraph/MediaType.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct GenCounter {
    long next = 1;
};

class CPropertySetter final : public core::ComObject<IPropertySetter> {
public:
    STDMETHODIMP AddProp(DEXTER_PARAM param, DEXTER_VALUE* values) override {
        if (!values || !param.Name)
            return E_POINTER;
        if (param.nValues != 1 || values[0].rt != 0 || values[0].dwInterp != DEXTERF_JUMP ||
            values[0].v.vt != VT_BSTR)
            return E_INVALIDARG;
        Prop p;
        p.name = param.Name;
        p.dispid = param.dispID;
        p.value = values[0].v;
        for (Prop& existing : props_)
            if (existing.name == p.name) {
                existing = std::move(p);
                return S_OK;
            }
        props_.push_back(std::move(p));
        return S_OK;
    }
    STDMETHODIMP GetPropCount(long* count) override {
        if (!count)
            return E_POINTER;
        *count = long(props_.size());
        return S_OK;
    }
    STDMETHODIMP GetProp(long index, DEXTER_PARAM* param, DEXTER_VALUE* value) override {
        if (!param || !value)
            return E_POINTER;
        if (index < 0 || std::size_t(index) >= props_.size())
            return E_INVALIDARG;
        const Prop& p = props_[std::size_t(index)];
        param->Name = SysAllocString(p.name.c_str());
        param->dispID = p.dispid;
        param->nValues = 1;
        VariantInit(&value->v);
        value->rt = 0;
        value->dwInterp = DEXTERF_JUMP;
        return VariantCopy(&value->v, &p.value);
    }
    STDMETHODIMP GetValue(BSTR name, VARIANT* value) override {
        if (!name || !value)
            return E_POINTER;
        VariantInit(value);
        for (const Prop& p : props_)
            if (p.name == name)
                return VariantCopy(value, &p.value);
        return S_FALSE;
    }
    STDMETHODIMP ClearProps() override {
        props_.clear();
        return S_OK;
    }

private:
    struct Prop {
        std::u16string name;
        DISPID dispid = 0;
        core::Variant value;
    };
    std::vector<Prop> props_;
};

class CTimelineNode final
    : public core::ComObject<IAMTimelineObj, IAMTimelineGroup, IAMTimelineComp, IAMTimelineTrack,
                             IAMTimelineSrc, IAMTimelineEffectable, IAMTimelineTransable, IAMTimelineTrans> {
public:
    CTimelineNode(TIMELINE_MAJOR_TYPE type, long genId, std::shared_ptr<GenCounter> owner)
        : type_(type), genId_(genId), owner_(std::move(owner)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!Answers(riid))
            return E_NOINTERFACE;
        return ComObject::QueryInterface(riid, ppv);
    }

    // ---- IAMTimelineObj ----
    STDMETHODIMP GetStartStop(LONGLONG* start, LONGLONG* stop) override {
        if (!start || !stop)
            return E_POINTER;
        *start = start_;
        *stop = stop_;
        return S_OK;
    }
    STDMETHODIMP SetStartStop(LONGLONG start, LONGLONG stop) override {
        if (stop < start)
            return E_INVALIDARG;
        start_ = start;
        stop_ = stop;
        return S_OK;
    }
    STDMETHODIMP GetTimelineType(TIMELINE_MAJOR_TYPE* type) override {
        if (!type)
            return E_POINTER;
        *type = type_;
        return S_OK;
    }
    STDMETHODIMP GetSubObjectGUID(GUID* guid) override {
        if (!guid)
            return E_POINTER;
        *guid = subObject_;
        return S_OK;
    }
    STDMETHODIMP SetSubObjectGUID(GUID guid) override {
        if (type_ != TIMELINE_MAJOR_TYPE_EFFECT && type_ != TIMELINE_MAJOR_TYPE_TRANSITION)
            return E_NOTIMPL;
        subObject_ = guid;
        return S_OK;
    }
    STDMETHODIMP SetSubObjectGUIDB(BSTR guid) override {
        if (!guid)
            return E_POINTER;
        auto g = core::GuidFromString(std::u16string_view(guid));
        if (!g)
            return E_INVALIDARG;
        return SetSubObjectGUID(*g);
    }
    STDMETHODIMP GetPropertySetter(IPropertySetter** setter) override {
        if (!setter)
            return E_POINTER;
        *setter = setter_.Get();
        if (!*setter)
            return S_FALSE;
        (*setter)->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetPropertySetter(IPropertySetter* setter) override {
        setter_ = setter;
        return S_OK;
    }
    STDMETHODIMP GetGenID(long* id) override {
        if (!id)
            return E_POINTER;
        *id = genId_;
        return S_OK;
    }
    STDMETHODIMP GetParentNode(IAMTimelineObj** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = parent_;
        if (!parent_)
            return S_FALSE;
        parent_->AddRef();
        return S_OK;
    }

    // ---- IAMTimelineGroup ----
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override {
        if (!type)
            return E_POINTER;
        mediaType_ = *type;
        return S_OK;
    }
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE* type) override {
        if (!type)
            return E_POINTER;
        return CopyMediaType(type, &mediaType_);
    }
    STDMETHODIMP SetOutputFPS(double fps) override {
        if (!(fps > 0))
            return E_INVALIDARG;
        fps_ = fps;
        return S_OK;
    }
    STDMETHODIMP GetOutputFPS(double* fps) override {
        if (!fps)
            return E_POINTER;
        *fps = fps_;
        return S_OK;
    }

    // ---- IAMTimelineComp ----
    STDMETHODIMP VTrackInsBefore(IAMTimelineObj* track, long priority) override {
        CTimelineNode* child = Adopt(track, TIMELINE_MAJOR_TYPE_TRACK | TIMELINE_MAJOR_TYPE_COMPOSITE);
        if (!child)
            return E_INVALIDARG;
        Insert(layers_, child, priority);
        return S_OK;
    }
    STDMETHODIMP VTrackGetCount(long* count) override { return Count(layers_, count); }
    STDMETHODIMP GetVTrack(long priority, IAMTimelineObj** track) override {
        return At(layers_, priority, track);
    }

    // ---- IAMTimelineTrack ----
    STDMETHODIMP SrcAdd(IAMTimelineObj* source) override {
        CTimelineNode* child = Adopt(source, TIMELINE_MAJOR_TYPE_SOURCE);
        if (!child)
            return E_INVALIDARG;
        Insert(sources_, child, -1);
        return S_OK;
    }
    STDMETHODIMP GetSourcesCount(long* count) override { return Count(sources_, count); }
    STDMETHODIMP GetSource(long index, IAMTimelineObj** source) override {
        return At(sources_, index, source);
    }

    // ---- IAMTimelineSrc ----
    STDMETHODIMP GetMediaTimes(LONGLONG* start, LONGLONG* stop) override {
        if (!start || !stop)
            return E_POINTER;
        *start = mediaStart_;
        *stop = mediaStop_;
        return S_OK;
    }
    STDMETHODIMP SetMediaTimes(LONGLONG start, LONGLONG stop) override {
        if (stop < start)
            return E_INVALIDARG;
        mediaStart_ = start;
        mediaStop_ = stop;
        return S_OK;
    }
    STDMETHODIMP GetMediaName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(mediaName_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP SetMediaName(BSTR name) override {
        mediaName_ = name ? std::u16string(name) : std::u16string();
        return S_OK;
    }
    STDMETHODIMP GetStretchMode(long* mode) override {
        if (!mode)
            return E_POINTER;
        *mode = stretch_;
        return S_OK;
    }
    STDMETHODIMP SetStretchMode(long mode) override {
        if (mode < RESIZEF_STRETCH || mode > RESIZEF_PRESERVEASPECTRATIO)
            return E_INVALIDARG;
        stretch_ = mode;
        return S_OK;
    }

    // ---- IAMTimelineEffectable ----
    STDMETHODIMP EffectInsBefore(IAMTimelineObj* effect, long priority) override {
        CTimelineNode* child = Adopt(effect, TIMELINE_MAJOR_TYPE_EFFECT);
        if (!child)
            return E_INVALIDARG;
        Insert(effects_, child, priority);
        return S_OK;
    }
    STDMETHODIMP EffectGetCount(long* count) override { return Count(effects_, count); }
    STDMETHODIMP GetEffect(IAMTimelineObj** effect, long priority) override {
        return At(effects_, priority, effect);
    }

    // ---- IAMTimelineTransable ----
    STDMETHODIMP TransAdd(IAMTimelineObj* transition) override {
        CTimelineNode* child = Adopt(transition, TIMELINE_MAJOR_TYPE_TRANSITION);
        if (!child)
            return E_INVALIDARG;
        // Transitions on one track may not overlap.
        for (const auto& t : transitions_)
            if (child->start_ < t->stop_ && t->start_ < child->stop_) {
                child->parent_ = nullptr;
                return E_INVALIDARG;
            }
        Insert(transitions_, child, -1);
        return S_OK;
    }
    STDMETHODIMP TransGetCount(long* count) override { return Count(transitions_, count); }
    STDMETHODIMP GetTransition(long index, IAMTimelineObj** transition) override {
        return At(transitions_, index, transition);
    }

    // ---- IAMTimelineTrans ----
    STDMETHODIMP SetSwapInputs(BOOL swap) override {
        swap_ = swap != FALSE;
        return S_OK;
    }
    STDMETHODIMP GetSwapInputs(BOOL* swap) override {
        if (!swap)
            return E_POINTER;
        *swap = swap_ ? TRUE : FALSE;
        return S_OK;
    }

    const GenCounter* Owner() const { return owner_.get(); }
    bool InTree() const { return parent_ != nullptr || inTimeline_; }
    void SetInTimeline() { inTimeline_ = true; }

protected:
    void OnFinalRelease() override {
        for (auto* list : {&layers_, &sources_, &effects_, &transitions_})
            for (auto& c : *list)
                c->parent_ = nullptr;
    }

private:
    bool Answers(REFIID riid) const {
        if (riid == IID_IUnknown || riid == uuidof<IAMTimelineObj>())
            return true;
        const bool group = type_ == TIMELINE_MAJOR_TYPE_GROUP;
        const bool comp = group || type_ == TIMELINE_MAJOR_TYPE_COMPOSITE;
        const bool track = type_ == TIMELINE_MAJOR_TYPE_TRACK;
        const bool source = type_ == TIMELINE_MAJOR_TYPE_SOURCE;
        if (riid == uuidof<IAMTimelineGroup>())
            return group;
        if (riid == uuidof<IAMTimelineComp>())
            return comp;
        if (riid == uuidof<IAMTimelineTrack>() || riid == uuidof<IAMTimelineTransable>())
            return track;
        if (riid == uuidof<IAMTimelineSrc>())
            return source;
        if (riid == uuidof<IAMTimelineEffectable>())
            return comp || track || source;
        if (riid == uuidof<IAMTimelineTrans>())
            return type_ == TIMELINE_MAJOR_TYPE_TRANSITION;
        return false;
    }

    // The node behind `obj` when it is one of this timeline's free nodes of an allowed kind;
    // it becomes this node's child.
    CTimelineNode* Adopt(IAMTimelineObj* obj, long allowedTypes) {
        if (!obj)
            return nullptr;
        auto* node = dynamic_cast<CTimelineNode*>(obj);
        if (!node || node == this || node->owner_ != owner_ || node->InTree() ||
            !(node->type_ & allowedTypes))
            return nullptr;
        node->parent_ = this;
        return node;
    }
    static void Insert(std::vector<ComPtr<CTimelineNode>>& list, CTimelineNode* node, long priority) {
        ComPtr<CTimelineNode> ref(node);
        if (priority < 0 || std::size_t(priority) >= list.size())
            list.push_back(std::move(ref));
        else
            list.insert(list.begin() + priority, std::move(ref));
    }
    static HRESULT Count(const std::vector<ComPtr<CTimelineNode>>& list, long* count) {
        if (!count)
            return E_POINTER;
        *count = long(list.size());
        return S_OK;
    }
    static HRESULT At(const std::vector<ComPtr<CTimelineNode>>& list, long index, IAMTimelineObj** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (index < 0 || std::size_t(index) >= list.size())
            return E_INVALIDARG;
        *out = list[std::size_t(index)].Get();
        (*out)->AddRef();
        return S_OK;
    }

    const TIMELINE_MAJOR_TYPE type_;
    const long genId_;
    std::shared_ptr<GenCounter> owner_;
    CTimelineNode* parent_ = nullptr;
    bool inTimeline_ = false;
    LONGLONG start_ = 0, stop_ = 0;
    LONGLONG mediaStart_ = 0, mediaStop_ = 0;
    std::u16string mediaName_;
    long stretch_ = RESIZEF_STRETCH;
    GUID subObject_{};
    ComPtr<IPropertySetter> setter_;
    mg::CMediaType mediaType_;
    double fps_ = 0;
    bool swap_ = false;
    std::vector<ComPtr<CTimelineNode>> layers_, sources_, effects_, transitions_;
};

class CAMTimeline final : public core::ComObject<IAMTimeline> {
public:
    STDMETHODIMP CreateEmptyNode(IAMTimelineObj** node, TIMELINE_MAJOR_TYPE type) override {
        if (!node)
            return E_POINTER;
        *node = nullptr;
        switch (type) {
        case TIMELINE_MAJOR_TYPE_COMPOSITE:
        case TIMELINE_MAJOR_TYPE_TRACK:
        case TIMELINE_MAJOR_TYPE_SOURCE:
        case TIMELINE_MAJOR_TYPE_TRANSITION:
        case TIMELINE_MAJOR_TYPE_EFFECT:
        case TIMELINE_MAJOR_TYPE_GROUP:
            break;
        default:
            return E_INVALIDARG;
        }
        auto created = core::MakeCom<CTimelineNode>(type, counter_->next, counter_);
        if (!created)
            return E_OUTOFMEMORY;
        ++counter_->next;
        *node = created.Detach();
        return S_OK;
    }
    STDMETHODIMP AddGroup(IAMTimelineObj* group) override {
        auto* node = dynamic_cast<CTimelineNode*>(group);
        TIMELINE_MAJOR_TYPE type{};
        if (!node || node->Owner() != counter_.get() || node->InTree() ||
            FAILED(node->GetTimelineType(&type)) || type != TIMELINE_MAJOR_TYPE_GROUP)
            return E_INVALIDARG;
        node->SetInTimeline();
        groups_.emplace_back(group);
        return S_OK;
    }
    STDMETHODIMP GetGroupCount(long* count) override {
        if (!count)
            return E_POINTER;
        *count = long(groups_.size());
        return S_OK;
    }
    STDMETHODIMP GetGroup(IAMTimelineObj** group, long index) override {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (index < 0 || std::size_t(index) >= groups_.size())
            return E_INVALIDARG;
        *group = groups_[std::size_t(index)].Get();
        (*group)->AddRef();
        return S_OK;
    }

private:
    std::shared_ptr<GenCounter> counter_ = std::make_shared<GenCounter>();
    std::vector<ComPtr<IAMTimelineObj>> groups_;
};

} // namespace

namespace editing {

void RegisterTimelineClasses() {
    static const bool once = [] {
        com::RegisterLocalClass(CLSID_AMTimeline, com::CreateObject<CAMTimeline>);
        com::RegisterLocalClass(CLSID_PropertySetter, com::CreateObject<CPropertySetter>);
        return true;
    }();
    (void)once;
}

} // namespace editing
