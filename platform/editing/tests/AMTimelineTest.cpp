// The timeline objects: which interfaces each kind answers, priorities, generation numbers, nodes
// that cannot be added twice or across timelines, and the property setter's one accepted form.
#include "editing/AMTimeline.h"

#include "com/Com.h"

#include <gtest/gtest.h>

namespace {

ComPtr<IAMTimeline> NewTimeline() {
    editing::RegisterTimelineClasses();
    ComPtr<IAMTimeline> t;
    EXPECT_EQ(com::CreateInstance(CLSID_AMTimeline, t), S_OK);
    return t;
}

ComPtr<IAMTimelineObj> Node(IAMTimeline* t, TIMELINE_MAJOR_TYPE type) {
    ComPtr<IAMTimelineObj> n;
    EXPECT_EQ(t->CreateEmptyNode(n.GetAddressOf(), type), S_OK);
    return n;
}

TEST(AMTimeline, InterfacesByKind) {
    auto t = NewTimeline();
    struct Case {
        TIMELINE_MAJOR_TYPE type;
        bool group, comp, track, src, effectable, transable, trans;
    };
    const Case cases[] = {
        {TIMELINE_MAJOR_TYPE_GROUP, true, true, false, false, true, false, false},
        {TIMELINE_MAJOR_TYPE_COMPOSITE, false, true, false, false, true, false, false},
        {TIMELINE_MAJOR_TYPE_TRACK, false, false, true, false, true, true, false},
        {TIMELINE_MAJOR_TYPE_SOURCE, false, false, false, true, true, false, false},
        {TIMELINE_MAJOR_TYPE_EFFECT, false, false, false, false, false, false, false},
        {TIMELINE_MAJOR_TYPE_TRANSITION, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        auto n = Node(t, c.type);
        SCOPED_TRACE(long(c.type));
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineGroup>()), c.group);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineComp>()), c.comp);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineTrack>()), c.track);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineSrc>()), c.src);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineEffectable>()), c.effectable);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineTransable>()), c.transable);
        EXPECT_EQ(bool(ComPtr<IUnknown>(n).As<IAMTimelineTrans>()), c.trans);
    }
    ComPtr<IAMTimelineObj> bad;
    EXPECT_EQ(t->CreateEmptyNode(bad.GetAddressOf(), TIMELINE_MAJOR_TYPE(3)), E_INVALIDARG);
}

TEST(AMTimeline, PrioritiesAndGenerationNumbers) {
    auto t = NewTimeline();
    auto comp = Node(t, TIMELINE_MAJOR_TYPE_COMPOSITE);
    auto c = ComPtr<IUnknown>(comp).As<IAMTimelineComp>();
    std::vector<ComPtr<IAMTimelineObj>> tracks;
    for (int i = 0; i < 4; ++i)
        tracks.push_back(Node(t, TIMELINE_MAJOR_TYPE_TRACK));
    ASSERT_EQ(c->VTrackInsBefore(tracks[0], -1), S_OK); // [0]
    ASSERT_EQ(c->VTrackInsBefore(tracks[1], 0), S_OK);  // [1 0]
    ASSERT_EQ(c->VTrackInsBefore(tracks[2], 1), S_OK);  // [1 2 0]
    ASSERT_EQ(c->VTrackInsBefore(tracks[3], 99), S_OK); // [1 2 0 3]
    const int want[] = {1, 2, 0, 3};
    for (long p = 0; p < 4; ++p) {
        ComPtr<IAMTimelineObj> at;
        ASSERT_EQ(c->GetVTrack(p, at.GetAddressOf()), S_OK);
        EXPECT_EQ(at.Get(), tracks[std::size_t(want[p])].Get()) << p;
    }
    // A node is added once; sources do not go into composites; other timelines' nodes are refused.
    EXPECT_EQ(c->VTrackInsBefore(tracks[0], -1), E_INVALIDARG);
    EXPECT_EQ(c->VTrackInsBefore(Node(t, TIMELINE_MAJOR_TYPE_SOURCE), -1), E_INVALIDARG);
    auto other = NewTimeline();
    EXPECT_EQ(c->VTrackInsBefore(Node(other, TIMELINE_MAJOR_TYPE_TRACK), -1), E_INVALIDARG);
    EXPECT_EQ(t->AddGroup(comp), E_INVALIDARG);

    long a = 0, b = 0;
    tracks[0]->GetGenID(&a);
    tracks[3]->GetGenID(&b);
    EXPECT_NE(a, b);
    ComPtr<IAMTimelineObj> parent;
    EXPECT_EQ(tracks[0]->GetParentNode(parent.GetAddressOf()), S_OK);
    EXPECT_EQ(parent.Get(), comp.Get());
}

TEST(AMTimeline, TransitionsOnATrackDoNotOverlap) {
    auto t = NewTimeline();
    auto track = ComPtr<IUnknown>(Node(t, TIMELINE_MAJOR_TYPE_TRACK)).As<IAMTimelineTransable>();
    auto first = Node(t, TIMELINE_MAJOR_TYPE_TRANSITION), second = Node(t, TIMELINE_MAJOR_TYPE_TRANSITION),
         third = Node(t, TIMELINE_MAJOR_TYPE_TRANSITION);
    first->SetStartStop(0, 10);
    second->SetStartStop(5, 15);
    third->SetStartStop(10, 20);
    EXPECT_EQ(track->TransAdd(first), S_OK);
    EXPECT_EQ(track->TransAdd(second), E_INVALIDARG);
    EXPECT_EQ(track->TransAdd(third), S_OK);
    long n = 0;
    track->TransGetCount(&n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(first->SetStartStop(5, 4), E_INVALIDARG);
}

TEST(AMTimeline, PropertySetterHoldsOneValueAtTimeZero) {
    editing::RegisterTimelineClasses();
    ComPtr<IPropertySetter> setter;
    ASSERT_EQ(com::CreateInstance(CLSID_PropertySetter, setter), S_OK);
    core::Bstr name(u"MaskNum");
    struct Case {
        LONG values;
        LONGLONG rt;
        DWORD interp;
        VARTYPE vt;
        HRESULT want;
    };
    const Case cases[] = {
        {1, 0, DEXTERF_JUMP, VT_BSTR, S_OK},         {2, 0, DEXTERF_JUMP, VT_BSTR, E_INVALIDARG},
        {1, 5, DEXTERF_JUMP, VT_BSTR, E_INVALIDARG}, {1, 0, DEXTERF_INTERPOLATE, VT_BSTR, E_INVALIDARG},
        {1, 0, DEXTERF_JUMP, VT_I4, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        DEXTER_PARAM param{name.Get(), 0, c.values};
        DEXTER_VALUE values[2]{};
        for (auto& v : values) {
            VariantInit(&v.v);
            v.v.vt = c.vt;
            if (c.vt == VT_BSTR)
                v.v.bstrVal = core::AllocBstrUtf8("12");
            v.rt = c.rt;
            v.dwInterp = c.interp;
        }
        EXPECT_EQ(setter->AddProp(param, values), c.want);
        for (auto& v : values)
            VariantClear(&v.v);
    }
    long count = 0;
    setter->GetPropCount(&count);
    EXPECT_EQ(count, 1);
    core::Variant v;
    ASSERT_EQ(setter->GetValue(name.Get(), &v), S_OK);
    EXPECT_EQ(core::BstrToUtf8(v.bstrVal), "12");
}

} // namespace
