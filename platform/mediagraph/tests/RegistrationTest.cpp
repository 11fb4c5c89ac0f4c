// Filter registration in the registry store: what is written reads back, the video-compressor
// category enumerates with "FriendlyName" and binds to the filter, and intelligent connect picks
// registered converters best merit first while ignoring those at MERIT_DO_NOT_USE.
#include "TestFilters.h"

#include "com/Com.h"

#include <gtest/gtest.h>

using namespace mgtest;

namespace {

const CLSID kLow = MakeGuid("6F1D0031-0000-4000-8000-000000000031");
const CLSID kHigh = MakeGuid("6F1D0032-0000-4000-8000-000000000032");
const CLSID kUnused = MakeGuid("6F1D0033-0000-4000-8000-000000000033");
const CLSID kCompressor = MakeGuid("6F1D0034-0000-4000-8000-000000000034");

mg::RegisteredFilter Converter(REFCLSID clsid, const char16_t* name, DWORD merit) {
    mg::RegisteredFilter f;
    f.clsid = clsid;
    f.name = name;
    f.merit = merit;
    f.category = CLSID_LegacyAmFilterCategory;
    f.pins = {{u"In", false, false, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}}}, {u"Out", true, false, {{MEDIATYPE_Audio, GUID_NULL}}}};
    return f;
}

// Every created converter remembers which class it was made as (its filter name).
void RegisterConverterClass(REFCLSID clsid, const char16_t* name) {
    com::RegisterLocalClass(clsid, [name](REFIID riid, void** ppv) {
        auto t = core::MakeCom<CTestTransform>();
        t->outSubtype = MEDIASUBTYPE_IEEE_FLOAT;
        t->JoinFilterGraph(nullptr, name);
        return static_cast<IBaseFilter*>(t.Get())->QueryInterface(riid, ppv);
    });
}

} // namespace

TEST(FilterRegistration, WrittenEntriesReadBack) {
    auto f = Converter(kLow, u"Low Converter", 0x300000);
    f.pins[1].rendered = true;
    ASSERT_EQ(mg::RegisterFilter(f), S_OK);
    auto all = mg::ReadRegisteredFilters(CLSID_LegacyAmFilterCategory);
    auto it = std::find_if(all.begin(), all.end(), [](const mg::RegisteredFilter& r) { return r.clsid == kLow; });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->name, u"Low Converter");
    EXPECT_EQ(it->merit, 0x300000u);
    ASSERT_EQ(it->pins.size(), 2u);
    EXPECT_FALSE(it->pins[0].output);
    EXPECT_TRUE(it->pins[1].output);
    EXPECT_TRUE(it->pins[1].rendered);
    ASSERT_EQ(it->pins[0].types.size(), 1u);
    EXPECT_EQ(it->pins[0].types[0].major, MEDIATYPE_Audio);
    EXPECT_EQ(it->pins[0].types[0].sub, MEDIASUBTYPE_PCM);
    ASSERT_EQ(mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, kLow), S_OK);
    all = mg::ReadRegisteredFilters(CLSID_LegacyAmFilterCategory);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const mg::RegisteredFilter& r) { return r.clsid == kLow; }));
}

TEST(FilterRegistration, VideoCompressorCategoryEnumeratesFriendlyNames) {
    mg::RegisterMediaGraphClasses();
    ComPtr<ICreateDevEnum> devEnum;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum, devEnum.GetVoidAddress()), S_OK);
    ComPtr<IEnumMoniker> e;
    mg::UnregisterFilter(CLSID_VideoCompressorCategory, kCompressor);
    EXPECT_EQ(devEnum->CreateClassEnumerator(CLSID_VideoCompressorCategory, &e, 0), S_FALSE);
    EXPECT_FALSE(e);

    mg::RegisteredFilter c;
    c.clsid = kCompressor;
    c.name = u"DivX Test Codec";
    c.merit = MERIT_DO_NOT_USE;
    c.category = CLSID_VideoCompressorCategory;
    ASSERT_EQ(mg::RegisterFilter(c), S_OK);
    RegisterConverterClass(kCompressor, u"made by moniker");
    ASSERT_EQ(devEnum->CreateClassEnumerator(CLSID_VideoCompressorCategory, &e, 0), S_OK);
    ComPtr<IMoniker> m;
    ASSERT_EQ(e->Next(1, &m, nullptr), S_OK);
    ComPtr<IPropertyBag> bag;
    ASSERT_EQ(m->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.GetVoidAddress()), S_OK);
    core::Variant name;
    ASSERT_EQ(bag->Read(u"FriendlyName", &name, nullptr), S_OK);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(core::BstrToU16(name.bstrVal), u"DivX Test Codec");
    core::Variant clsid;
    ASSERT_EQ(bag->Read(u"CLSID", &clsid, nullptr), S_OK);
    EXPECT_EQ(core::GuidFromString(core::BstrToU16(clsid.bstrVal)), kCompressor);
    ComPtr<IBaseFilter> f;
    ASSERT_EQ(m->BindToObject(nullptr, nullptr, IID_IBaseFilter, f.GetVoidAddress()), S_OK);
    CLSID got{};
    f->GetClassID(&got);
    EXPECT_EQ(got, CLSID_TestTransform);
    EXPECT_EQ(e->Next(1, &m, nullptr), S_FALSE);
    mg::UnregisterFilter(CLSID_VideoCompressorCategory, kCompressor);
    com::UnregisterLocalClass(kCompressor);
}

TEST(FilterRegistration, IntelligentConnectUsesBestMeritAboveDoNotUse) {
    mg::RegisterFilter(Converter(kUnused, u"Unused", MERIT_DO_NOT_USE));
    mg::RegisterFilter(Converter(kLow, u"Low", MERIT_UNLIKELY));
    mg::RegisterFilter(Converter(kHigh, u"High", MERIT_NORMAL));
    RegisterConverterClass(kUnused, u"unused converter");
    RegisterConverterClass(kLow, u"low converter");
    RegisterConverterClass(kHigh, u"high converter");

    ComPtr<IGraphBuilder> g;
    ASSERT_EQ(mg::CreateFilterGraph(IID_IGraphBuilder, g.GetVoidAddress()), S_OK);
    auto src = core::MakeCom<CTestSource>();
    src->AddStream(TestAudioType(), 4);
    auto rend = core::MakeCom<CTestRenderer>(MEDIATYPE_Audio, MEDIASUBTYPE_IEEE_FLOAT);
    g->AddFilter(src, u"Source");
    g->AddFilter(rend, u"Renderer");
    ASSERT_EQ(g->Connect(PinById(src, u"Audio"), PinById(rend, u"In")), S_OK);
    ComPtr<IBaseFilter> inserted;
    EXPECT_EQ(g->FindFilterByName(u"high converter", &inserted), S_OK);

    // With the best one gone, the next is used; the one at MERIT_DO_NOT_USE never is.
    ASSERT_EQ(g->RemoveFilter(inserted), S_OK);
    mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, kHigh);
    ASSERT_EQ(g->Connect(PinById(src, u"Audio"), PinById(rend, u"In")), S_OK);
    EXPECT_EQ(g->FindFilterByName(u"low converter", &inserted), S_OK);
    ASSERT_EQ(g->RemoveFilter(inserted), S_OK);
    mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, kLow);
    EXPECT_TRUE(FAILED(g->Connect(PinById(src, u"Audio"), PinById(rend, u"In"))));
    EXPECT_EQ(g->FindFilterByName(u"unused converter", &inserted), VFW_E_NOT_FOUND);
    mg::UnregisterFilter(CLSID_LegacyAmFilterCategory, kUnused);
    for (const CLSID& c : {kUnused, kLow, kHigh})
        com::UnregisterLocalClass(c);
}
