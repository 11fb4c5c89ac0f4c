// Tracks: clip creation and sorted insertion, handles, bounds and crops, moves, keyed data and
// duplicates, over the registered server.
#include "RavelinTestSupport.h"

#include <cstring>

namespace {

using namespace ravelin::test;

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterServer(); }
};

std::vector<ULONGLONG> Handles(ITimelineTrack* t) {
    std::vector<ULONGLONG> out;
    ULONGLONG h = 0;
    t->GetFirstHandle(&h);
    while (h) {
        out.push_back(h);
        if (FAILED(t->GetNextHandle(&h)))
            break;
    }
    return out;
}

TEST_F(TrackTest, ClipCreationPlaceholderAndFailingDuration) {
    struct Case {
        const char* what;
        LONGLONG duration;
        bool fails;
        LONGLONG end, cropEnd;
    };
    const Case cases[] = {
        {"ten seconds", 100'000'000, false, 1'000 + 100'000'000, 100'000'000},
        {"no duration", 0, false, 1'000 + 50'000'000, 0},
        {"negative duration", -5, false, 1'000 + 50'000'000, -5},
        {"duration fails", 123, true, 1'000 + 50'000'000, 0},
    };
    for (const Case& c : cases) {
        auto track = MakeTrack(TRACKTYPE_VIDEO);
        ULONGLONG h = 0;
        ASSERT_EQ(track->AddClip(1'000, Fixed(c.duration, c.fails).Get(), &h), S_OK) << c.what;
        LONGLONG b = 0, e = 0, cb = 9, ce = 9;
        track->GetClipBounds(h, &b, &e);
        track->GetClipCrop(h, &cb, &ce);
        EXPECT_EQ(b, 1'000) << c.what;
        EXPECT_EQ(e, c.end) << c.what;
        EXPECT_EQ(cb, 0) << c.what;
        EXPECT_EQ(ce, c.cropEnd) << c.what;
    }
}

TEST_F(TrackTest, SortedInsertionPutsTiesFirstAndHandlesRunUp) {
    auto track = MakeTrack(TRACKTYPE_AUDIO);
    ULONGLONG a = 0, b = 0, c = 0, d = 0;
    track->AddClip(500, Fixed(10).Get(), &a);
    track->AddClip(500, Fixed(10).Get(), &b); // same begin: goes before a
    track->AddClip(100, Fixed(10).Get(), &c);
    track->AddClip(900, Fixed(10).Get(), &d);
    EXPECT_NE(a, 0u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_EQ(Handles(track.Get()), (std::vector<ULONGLONG>{c, b, a, d}));
    // Re-sorting by new bounds; the crop stays.
    ASSERT_EQ(track->SetClipCrop(d, 3, 7), S_OK);
    ASSERT_EQ(track->SetClipBounds(d, 100, 200), S_OK);
    EXPECT_EQ(Handles(track.Get()), (std::vector<ULONGLONG>{d, c, b, a}));
    LONGLONG cb = 0, ce = 0;
    track->GetClipCrop(d, &cb, &ce);
    EXPECT_EQ(cb, 3);
    EXPECT_EQ(ce, 7);
    // The ends of GetNextHandle.
    ULONGLONG h = a;
    EXPECT_EQ(track->GetNextHandle(&h), S_OK);
    EXPECT_EQ(h, 0u);
    h = 987654321;
    EXPECT_EQ(track->GetNextHandle(&h), E_FAIL);
    EXPECT_EQ(h, 0u);
    ULONGLONG none = 0;
    auto empty = MakeTrack(TRACKTYPE_AUDIO);
    EXPECT_EQ(empty->GetFirstHandle(&none), S_OK);
    EXPECT_EQ(none, 0u);
}

TEST_F(TrackTest, UnknownHandlesAreRefused) {
    auto track = MakeTrack(TRACKTYPE_AUDIO);
    const ULONGLONG stranger = 0xDEADBEEFull;
    LONGLONG b, e;
    ComPtr<ITimelineSource> s;
    VARIANT_BOOL found = VARIANT_TRUE;
    EXPECT_EQ(track->GetClipBounds(stranger, &b, &e), E_INVALIDARG);
    EXPECT_EQ(track->SetClipBounds(stranger, 0, 1), E_INVALIDARG);
    EXPECT_EQ(track->GetClipCrop(stranger, &b, &e), E_INVALIDARG);
    EXPECT_EQ(track->SetClipCrop(stranger, 0, 1), E_INVALIDARG);
    EXPECT_EQ(track->GetClipSource(stranger, s.GetAddressOf()), E_INVALIDARG);
    EXPECT_EQ(track->RemoveClip(stranger), E_FAIL);
    EXPECT_EQ(track->IsClipInTrack(stranger, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(track->AddClip(0, nullptr, nullptr), E_POINTER);
}

TEST_F(TrackTest, MoveClipKeepsHandleAndCrop) {
    auto video = MakeTrack(TRACKTYPE_VIDEO);
    auto other = MakeTrack(TRACKTYPE_VIDEO);
    ULONGLONG h = 0;
    video->AddClip(1'000, Fixed(0, true).Get(), &h); // a source whose file went missing
    video->SetClipBounds(h, 1'000, 5'000);
    video->SetClipCrop(h, 10, 4'010);
    ASSERT_EQ(other->MoveClip(video.Get(), 2'000, h), S_OK);
    long n = -1;
    video->GetClipCount(&n);
    EXPECT_EQ(n, 0);
    LONGLONG b, e, cb, ce;
    ASSERT_EQ(other->GetClipBounds(h, &b, &e), S_OK);
    other->GetClipCrop(h, &cb, &ce);
    EXPECT_EQ(b, 3'000);
    EXPECT_EQ(e, 7'000);
    EXPECT_EQ(cb, 10);
    EXPECT_EQ(ce, 4'010);
    // Within one track.
    ASSERT_EQ(other->MoveClip(other.Get(), -3'000, h), S_OK);
    other->GetClipBounds(h, &b, &e);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(other->MoveClip(video.Get(), 1, h), E_FAIL); // not on that track
}

TEST_F(TrackTest, CheckMove) {
    auto video = MakeTrack(TRACKTYPE_VIDEO);
    auto audio = MakeTrack(TRACKTYPE_AUDIO);
    struct Case {
        const char* what;
        ITimelineTrack* from;
        ITimelineTrack* onto;
        LONGLONG begin, delta;
        long trackDelta;
        LONGLONG wantDelta;
        long wantTrack;
    };
    const Case cases[] = {
        {"before zero", video.Get(), video.Get(), 1'000, -5'000, 0, -1'000, 0},
        {"inside", video.Get(), video.Get(), 1'000, -500, 1, -500, 1},
        {"video onto audio", video.Get(), audio.Get(), 1'000, 10, 1, 10, 0},
        {"audio onto video", audio.Get(), video.Get(), 0, 10, -2, 10, 0},
        {"audio onto audio", audio.Get(), audio.Get(), 0, 10, -2, 10, -2},
    };
    for (const Case& c : cases) {
        LONGLONG delta = c.delta;
        long trackDelta = c.trackDelta;
        ASSERT_EQ(c.onto->CheckMove(c.from, 0, c.begin, c.begin + 10, &delta, &trackDelta), S_OK) << c.what;
        EXPECT_EQ(delta, c.wantDelta) << c.what;
        EXPECT_EQ(trackDelta, c.wantTrack) << c.what;
    }
}

TEST_F(TrackTest, KeyedData) {
    auto track = MakeTrack(TRACKTYPE_AUDIO);
    float gain = 0.25f;
    ASSERT_EQ(track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4), S_OK);
    gain = 0.75f;
    ASSERT_EQ(track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4), S_OK); // replaces
    BYTE block[12] = {12, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    track->SetData(DATAKEY_TRACK_EFFECTS, block, sizeof block);

    struct Case {
        const char* what;
        GUID key;
        long count;
        bool nullBuffer;
        HRESULT want;
    };
    const Case cases[] = {
        {"whole gain", DATAKEY_TRACK_GAIN, 4, false, S_OK},
        {"size field of the block", DATAKEY_TRACK_EFFECTS, 4, false, S_OK},
        {"more than the entry holds", DATAKEY_TRACK_GAIN, 8, false, E_FAIL},
        {"missing key", DATAKEY_CLIP_TRANSITION, 4, false, E_INVALIDARG},
        {"negative count", DATAKEY_TRACK_GAIN, -1, false, E_INVALIDARG},
        {"null buffer", DATAKEY_TRACK_GAIN, 4, true, E_POINTER},
        {"nothing asked", DATAKEY_TRACK_GAIN, 0, true, S_OK},
    };
    for (const Case& c : cases) {
        BYTE buf[16];
        std::memset(buf, 0xAB, sizeof buf);
        EXPECT_EQ(track->GetData(c.key, c.nullBuffer ? nullptr : buf, c.count), c.want) << c.what;
        if (c.want != S_OK) {
            EXPECT_EQ(buf[0], 0xAB) << c.what << ": buffer touched";
        }
    }
    float got = 0;
    track->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&got), 4);
    EXPECT_EQ(got, 0.75f);
    EXPECT_EQ(track->SetData(DATAKEY_TRACK_GAIN, nullptr, 4), E_POINTER);
    EXPECT_EQ(track->SetData(DATAKEY_TRACK_GAIN, block, -4), E_INVALIDARG);
    EXPECT_EQ(track->SetData(DATAKEY_TRACK_FILTER_ID, nullptr, 0), S_OK); // an empty entry
    EXPECT_EQ(track->GetData(DATAKEY_TRACK_FILTER_ID, nullptr, 0), S_OK);
}

TEST_F(TrackTest, DuplicateCopiesEverythingButTheLevelSource) {
    auto track = MakeTrack(TRACKTYPE_VIDEO);
    track->SetHeight(77);
    core::Bstr title = core::Bstr::FromUtf8("Pista ñandú");
    track->put_Title(title);
    const GUID page = MakeGuid("E4C5E8A4-7827-471B-AC7D-89A7868C94FE");
    track->SetPropertyPage(page);
    float gain = 0.5f;
    track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
    void* level = this;
    track->SetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&level), sizeof level);
    ULONGLONG h = 0;
    track->AddClip(1'000, Fixed(0, true).Get(), &h);
    track->SetClipBounds(h, 1'000, 9'000);
    track->SetClipCrop(h, 5, 8'005);

    ComPtr<ITimelineTrack> copy;
    ASSERT_EQ(track->Duplicate(copy.GetAddressOf()), S_OK);
    long height = 0;
    GUID type{}, gotPage{};
    core::Bstr gotTitle;
    copy->GetHeight(&height);
    copy->GetTrackType(&type);
    copy->GetPropertyPage(&gotPage);
    copy->get_Title(&gotTitle);
    EXPECT_EQ(height, 77);
    EXPECT_EQ(type, TRACKTYPE_VIDEO);
    EXPECT_EQ(gotPage, page);
    EXPECT_EQ(gotTitle.ToUtf8(), "Pista ñandú");
    float g = 0;
    EXPECT_EQ(copy->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&g), 4), S_OK);
    EXPECT_EQ(g, 0.5f);
    void* l = nullptr;
    EXPECT_EQ(copy->GetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&l), sizeof l), E_INVALIDARG);
    auto handles = Handles(copy.Get());
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_NE(handles[0], h);
    LONGLONG b, e, cb, ce;
    copy->GetClipBounds(handles[0], &b, &e);
    copy->GetClipCrop(handles[0], &cb, &ce);
    EXPECT_EQ(b, 1'000);
    EXPECT_EQ(e, 9'000);
    EXPECT_EQ(cb, 5);
    EXPECT_EQ(ce, 8'005);
}

TEST_F(TrackTest, TitleAndHeightThroughDispatch) {
    auto track = MakeTrack(TRACKTYPE_AUDIO);
    ComPtr<IDispatch> disp;
    ASSERT_EQ(track->QueryInterface(IID_IDispatch, disp.GetVoidAddress()), S_OK);
    core::Variant arg(std::u16string_view(u"Voz"));
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put{&arg, &putId, 1, 1};
    ASSERT_EQ(disp->Invoke(19, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VARIANT result;
    DISPPARAMS none{};
    ASSERT_EQ(disp->Invoke(19, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(core::BstrToUtf8(result.bstrVal), "Voz");
    VariantClear(&result);
    ASSERT_EQ(disp->Invoke(14, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.llVal, 100); // GetHeight as retval
    // GetClipBounds with its two out arguments passed by reference.
    ULONGLONG h = 0;
    track->AddClip(700, Fixed(300).Get(), &h);
    LONGLONG begin = 0, end = 0;
    VARIANT args[3]; // reversed: end, begin, handle
    args[2].vt = VT_UI8;
    args[2].ullVal = h;
    args[1].vt = VARENUM(VT_BYREF | VT_I8);
    args[1].byref = &begin;
    args[0].vt = VARENUM(VT_BYREF | VT_I8);
    args[0].byref = &end;
    DISPPARAMS bounds{args, nullptr, 3, 0};
    ASSERT_EQ(disp->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &bounds, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(begin, 700);
    EXPECT_EQ(end, 1000);
    args[2].vt = VT_BSTR; // a handle that is no number
    args[2].bstrVal = nullptr;
    EXPECT_NE(disp->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &bounds, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS tooFew{args, nullptr, 1, 0};
    EXPECT_EQ(disp->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &tooFew, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(u"checkmove");
    ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 18);
}

} // namespace
