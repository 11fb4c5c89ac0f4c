// The editing services' timeline: a tree of nodes (groups, composites, tracks, sources, effects,
// transitions) that a render engine turns into a media graph. Every node is created empty by
// `IAMTimeline::CreateEmptyNode` and answers the interfaces of its kind; generation numbers are
// unique within their timeline. Besides the operations a timeline builder calls, the interfaces
// offer the readers a render engine and a listing need (counts and children by index).
//
// Priorities: the children of a composite (or group) are kept in priority order, index = priority;
// `VTrackInsBefore` with −1 (or past the end) appends, otherwise inserts before that priority.
#pragma once

#include "com/Dispatch.h"
#include "core/Automation.h"
#include "mediagraph/FormatBlocks.h"

inline constexpr CLSID CLSID_AMTimeline = MakeGuid("78530B75-61F9-11D2-8CAD-00A024580902");
inline constexpr CLSID CLSID_PropertySetter = MakeGuid("ADF95821-DED7-11D2-ACBE-0080C75E246E");
// Sub-objects of transitions.
inline constexpr CLSID CLSID_DxtCrossFade = MakeGuid("16B280C5-EE70-11D1-9066-00C04FD9189D");
inline constexpr CLSID CLSID_DxtJpeg = MakeGuid("DE75D012-7A65-11D2-8CEA-00A0C9441E20");

enum TIMELINE_MAJOR_TYPE : long {
    TIMELINE_MAJOR_TYPE_COMPOSITE = 1,
    TIMELINE_MAJOR_TYPE_TRACK = 2,
    TIMELINE_MAJOR_TYPE_SOURCE = 4,
    TIMELINE_MAJOR_TYPE_TRANSITION = 8,
    TIMELINE_MAJOR_TYPE_EFFECT = 16,
    TIMELINE_MAJOR_TYPE_GROUP = 128,
};

// Stretch modes of a source.
enum : long {
    RESIZEF_STRETCH = 0,
    RESIZEF_CROP = 1,
    RESIZEF_PRESERVEASPECTRATIO = 2,
};

// Interpolation of a property value.
enum : DWORD { DEXTERF_JUMP = 0, DEXTERF_INTERPOLATE = 1 };

struct DEXTER_PARAM {
    BSTR Name;
    DISPID dispID;
    LONG nValues;
};

struct DEXTER_VALUE {
    VARIANT v;
    LONGLONG rt;
    DWORD dwInterp;
};

// The property setter of a transition or an effect. It holds properties of one value at time 0
// with jump interpolation (the only form a timeline here carries); other forms are refused.
struct IPropertySetter : IUnknown {
    static constexpr IID kIID = MakeGuid("AE9472BD-B0C3-11D2-8D24-00A0C9441E20");
    STDMETHOD(AddProp)(DEXTER_PARAM Param, DEXTER_VALUE* paValue) PURE;
    STDMETHOD(GetPropCount)(long* count) PURE;
    // Property `index`: the caller frees param->Name (SysFreeString) and value->v (VariantClear).
    STDMETHOD(GetProp)(long index, DEXTER_PARAM* param, DEXTER_VALUE* value) PURE;
    // The first value of the property of that name (VT_EMPTY and S_FALSE when there is none).
    STDMETHOD(GetValue)(BSTR name, VARIANT* value) PURE;
    STDMETHOD(ClearProps)() PURE;
};
SUITE_DEFINE_IID(IPropertySetter);

struct IAMTimelineObj : IUnknown {
    static constexpr IID kIID = MakeGuid("78530B77-61F9-11D2-8CAD-00A024580902");
    STDMETHOD(GetStartStop)(LONGLONG* start, LONGLONG* stop) PURE;
    STDMETHOD(SetStartStop)(LONGLONG start, LONGLONG stop) PURE;
    STDMETHOD(GetTimelineType)(TIMELINE_MAJOR_TYPE* type) PURE;
    STDMETHOD(GetSubObjectGUID)(GUID* guid) PURE;
    STDMETHOD(SetSubObjectGUID)(GUID guid) PURE;
    // The sub-object's class as "{...}" text.
    STDMETHOD(SetSubObjectGUIDB)(BSTR guid) PURE;
    STDMETHOD(GetPropertySetter)(IPropertySetter** setter) PURE;
    STDMETHOD(SetPropertySetter)(IPropertySetter* setter) PURE;
    STDMETHOD(GetGenID)(long* id) PURE;
    // The node this one was added to (S_FALSE and null when none).
    STDMETHOD(GetParentNode)(IAMTimelineObj** parent) PURE;
};
SUITE_DEFINE_IID(IAMTimelineObj);

struct IAMTimelineGroup : IUnknown {
    static constexpr IID kIID = MakeGuid("9EED4F00-B8A6-11D2-8023-00C0DF10D434");
    STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* type) PURE;
    // A deep copy; the caller frees it (FreeMediaType).
    STDMETHOD(GetMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(SetOutputFPS)(double fps) PURE;
    // 0 when no rate was set.
    STDMETHOD(GetOutputFPS)(double* fps) PURE;
};
SUITE_DEFINE_IID(IAMTimelineGroup);

// Composites and groups: tracks and composites in priority order.
struct IAMTimelineComp : IUnknown {
    static constexpr IID kIID = MakeGuid("EAE58536-622E-11D2-8CAD-00A024580902");
    STDMETHOD(VTrackInsBefore)(IAMTimelineObj* track, long priority) PURE;
    STDMETHOD(VTrackGetCount)(long* count) PURE;
    STDMETHOD(GetVTrack)(long priority, IAMTimelineObj** track) PURE;
};
SUITE_DEFINE_IID(IAMTimelineComp);

struct IAMTimelineTrack : IUnknown {
    static constexpr IID kIID = MakeGuid("EAE58538-622E-11D2-8CAD-00A024580902");
    STDMETHOD(SrcAdd)(IAMTimelineObj* source) PURE;
    STDMETHOD(GetSourcesCount)(long* count) PURE;
    // Sources in the order they were added.
    STDMETHOD(GetSource)(long index, IAMTimelineObj** source) PURE;
};
SUITE_DEFINE_IID(IAMTimelineTrack);

struct IAMTimelineSrc : IUnknown {
    static constexpr IID kIID = MakeGuid("78530B79-61F9-11D2-8CAD-00A024580902");
    STDMETHOD(GetMediaTimes)(LONGLONG* start, LONGLONG* stop) PURE;
    STDMETHOD(SetMediaTimes)(LONGLONG start, LONGLONG stop) PURE;
    STDMETHOD(GetMediaName)(BSTR* name) PURE;
    STDMETHOD(SetMediaName)(BSTR name) PURE;
    STDMETHOD(GetStretchMode)(long* mode) PURE;
    STDMETHOD(SetStretchMode)(long mode) PURE;
};
SUITE_DEFINE_IID(IAMTimelineSrc);

// Groups, composites, tracks and sources carry effects, in priority order.
struct IAMTimelineEffectable : IUnknown {
    static constexpr IID kIID = MakeGuid("EAE58537-622E-11D2-8CAD-00A024580902");
    STDMETHOD(EffectInsBefore)(IAMTimelineObj* effect, long priority) PURE;
    STDMETHOD(EffectGetCount)(long* count) PURE;
    STDMETHOD(GetEffect)(IAMTimelineObj** effect, long priority) PURE;
};
SUITE_DEFINE_IID(IAMTimelineEffectable);

// Tracks carry transitions, in the order they were added.
struct IAMTimelineTransable : IUnknown {
    static constexpr IID kIID = MakeGuid("378FA386-622E-11D2-8CAD-00A024580902");
    STDMETHOD(TransAdd)(IAMTimelineObj* transition) PURE;
    STDMETHOD(TransGetCount)(long* count) PURE;
    STDMETHOD(GetTransition)(long index, IAMTimelineObj** transition) PURE;
};
SUITE_DEFINE_IID(IAMTimelineTransable);

struct IAMTimelineTrans : IUnknown {
    static constexpr IID kIID = MakeGuid("BCE0C265-622D-11D2-8CAD-00A024580902");
    STDMETHOD(SetSwapInputs)(BOOL swap) PURE;
    STDMETHOD(GetSwapInputs)(BOOL* swap) PURE;
};
SUITE_DEFINE_IID(IAMTimelineTrans);

struct IAMTimeline : IUnknown {
    static constexpr IID kIID = MakeGuid("78530B74-61F9-11D2-8CAD-00A024580902");
    STDMETHOD(CreateEmptyNode)(IAMTimelineObj** node, TIMELINE_MAJOR_TYPE type) PURE;
    // Only group nodes; a group belongs to one timeline.
    STDMETHOD(AddGroup)(IAMTimelineObj* group) PURE;
    STDMETHOD(GetGroupCount)(long* count) PURE;
    STDMETHOD(GetGroup)(IAMTimelineObj** group, long index) PURE;
};
SUITE_DEFINE_IID(IAMTimeline);

namespace editing {
// Puts the timeline and the property setter into this program's class table.
void RegisterTimelineClasses();
} // namespace editing
