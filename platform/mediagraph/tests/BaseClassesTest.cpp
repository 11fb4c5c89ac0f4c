// Base classes without a graph: format block layouts, media types, the allocator's blocking and
// decommit, pin connection rules and a source -> transform -> renderer run.
#include "TestFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace mgtest;

TEST(FormatBlocks, OffsetsCallersReadMatchThePlatform) {
    auto mt = TestVideoType();
    ASSERT_EQ(mt.cbFormat, 88u);
    // AvgTimePerFrame at 40, biWidth at 48 + 4, biHeight at 48 + 8, little-endian.
    LONGLONG avg = 0;
    for (int i = 7; i >= 0; --i)
        avg = (avg << 8) | mt.pbFormat[40 + i];
    EXPECT_EQ(avg, 400000);
    EXPECT_EQ(mt.pbFormat[52], 16);
    EXPECT_EQ(mt.pbFormat[56], 16);
    auto a = TestAudioType();
    ASSERT_EQ(a.cbFormat, 18u);
    EXPECT_EQ(a.pbFormat[4] | (a.pbFormat[5] << 8) | (a.pbFormat[6] << 16), 48000);
    EXPECT_EQ(a.pbFormat[12], 4); // nBlockAlign
}

TEST(MediaType, CopiesAreDeepAndPartialMatchIgnoresNullFields) {
    auto v = TestVideoType();
    mg::CMediaType copy = v;
    ASSERT_NE(copy.pbFormat, v.pbFormat);
    EXPECT_TRUE(copy == v);
    AM_MEDIA_TYPE partial{};
    partial.majortype = MEDIATYPE_Video;
    EXPECT_TRUE(v.MatchesPartial(&partial));
    partial.subtype = MEDIASUBTYPE_YV12;
    EXPECT_FALSE(v.MatchesPartial(&partial));
    LONG w = 0, h = 0;
    EXPECT_TRUE(v.GetVideoSize(&w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(v.GetAvgTimePerFrame(), 400000);
}

TEST(MemAllocator, GetBufferBlocksUntilReleaseAndFailsAfterDecommit) {
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{1, 100, 16, 0}, got{};
    ASSERT_EQ(a->SetProperties(&want, &got), S_OK);
    ASSERT_EQ(a->Commit(), S_OK);
    ComPtr<IMediaSample> s;
    ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
    BYTE* p = nullptr;
    s->GetPointer(&p);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    ComPtr<IMediaSample> none;
    EXPECT_EQ(a->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    EXPECT_EQ(a->SetProperties(&want, &got), VFW_E_ALREADY_COMMITTED);

    HRESULT waited = S_OK;
    std::thread t([&] {
        ComPtr<IMediaSample> s2;
        waited = a->GetBuffer(&s2, nullptr, nullptr, 0);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    a->Decommit(); // wakes the waiter
    t.join();
    EXPECT_EQ(waited, VFW_E_NOT_COMMITTED);
    s = nullptr; // the last sample back frees the buffers; the allocator stays usable
    ASSERT_EQ(a->Commit(), S_OK);
    EXPECT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
}

TEST(MediaSample, TimesAndFlags) {
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{1, 10, 1, 0}, got{};
    a->SetProperties(&want, &got);
    a->Commit();
    ComPtr<IMediaSample> s;
    ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
    REFERENCE_TIME t0 = 0, t1 = 0;
    EXPECT_EQ(s->GetTime(&t0, &t1), VFW_E_SAMPLE_TIME_NOT_SET);
    REFERENCE_TIME st = 5;
    s->SetTime(&st, nullptr);
    EXPECT_EQ(s->GetTime(&t0, &t1), VFW_S_NO_STOP_TIME);
    LONGLONG m0 = 0, m1 = 0;
    EXPECT_EQ(s->GetMediaTime(&m0, &m1), VFW_E_MEDIA_TIME_NOT_SET);
    EXPECT_EQ(s->SetActualDataLength(11), VFW_E_BUFFER_OVERFLOW);
    s->SetDiscontinuity(TRUE);
    s->SetPreroll(TRUE);
    EXPECT_EQ(s->IsDiscontinuity(), S_OK);
    EXPECT_EQ(s->IsPreroll(), S_OK);
    EXPECT_EQ(s->IsSyncPoint(), S_FALSE);
}

// Content that counts how often its bytes are written and whether it still lives.
class CountingContent final : public mg::ISampleContent {
public:
    CountingContent(int* writes, bool* alive) : writes_(writes), alive_(alive) { *alive_ = true; }
    ~CountingContent() override { *alive_ = false; }
    void WriteTo(BYTE* buffer, long size) const override {
        ++*writes_;
        std::fill(buffer, buffer + size, BYTE(0x5A));
    }
    const void* As(const GUID&) const override { return this; }
    ISampleContent* Clone() const override { return nullptr; }

private:
    int* writes_;
    bool* alive_;
};

TEST(MediaSample, DeferredContentIsWrittenOnFirstReadAndDroppedWithTheSample) {
    ComPtr<IMemAllocator> a = mg::CMemAllocator::Create();
    ALLOCATOR_PROPERTIES want{1, 8, 1, 0}, got{};
    a->SetProperties(&want, &got);
    a->Commit();
    int writes = 0;
    bool alive = false;
    {
        ComPtr<IMediaSample> s;
        ASSERT_EQ(a->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
        ComPtr<IDeferredSample> d;
        ASSERT_EQ(s->QueryInterface(IID_IDeferredSample, d.GetVoidAddress()), S_OK);
        d->SetContent(new CountingContent(&writes, &alive));
        ASSERT_NE(d->GetContent(), nullptr);
        EXPECT_EQ(writes, 0);
        BYTE* p = nullptr;
        s->GetPointer(&p);
        s->GetPointer(&p); // written once
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(p[7], 0x5A);
        EXPECT_EQ(d->GetContent(), nullptr);
        EXPECT_FALSE(alive);
        // Content never read goes when the sample goes back, not when it is handed out again.
        d->SetContent(new CountingContent(&writes, &alive));
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(writes, 1);
    ComPtr<IMediaSample> again;
    ASSERT_EQ(a->GetBuffer(&again, nullptr, nullptr, 0), S_OK);
    ComPtr<IDeferredSample> d;
    again->QueryInterface(IID_IDeferredSample, d.GetVoidAddress());
    EXPECT_EQ(d->GetContent(), nullptr);
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        src = core::MakeCom<CTestSource>();
        xf = core::MakeCom<CTestTransform>();
        rend = core::MakeCom<CTestRenderer>();
    }
    void TearDown() override {
        for (IBaseFilter* f : {static_cast<IBaseFilter*>(src.Get()), static_cast<IBaseFilter*>(xf.Get()),
                               static_cast<IBaseFilter*>(rend.Get())}) {
            f->Stop();
            ComPtr<IEnumPins> e;
            f->EnumPins(&e);
            ComPtr<IPin> p;
            while (e->Next(1, &p, nullptr) == S_OK) {
                p->Disconnect();
            }
        }
    }
    ComPtr<CTestSource> src;
    ComPtr<CTestTransform> xf;
    ComPtr<CTestRenderer> rend;
};

TEST_F(ChainTest, PinNamesAndIdentifiersDiffer) {
    PIN_INFO info{};
    ComPtr<IPin> in = PinById(xf, u"In");
    ASSERT_TRUE(in);
    in->QueryPinInfo(&info);
    EXPECT_EQ(std::u16string(info.achName), u"XForm In");
    info.pFilter->Release();
    ComPtr<IPin> rin = PinById(rend, u"In");
    ASSERT_TRUE(rin);
    rin->QueryPinInfo(&info);
    EXPECT_EQ(std::u16string(info.achName), u"Input");
    info.pFilter->Release();
    ComPtr<IPin> none;
    EXPECT_EQ(rend->FindPin(u"Input", &none), VFW_E_NOT_FOUND);
}

TEST_F(ChainTest, ConnectionRules) {
    src->AddStream(TestVideoType(), 3);
    ComPtr<IPin> out = PinById(src, u"Video"), xin = PinById(xf, u"In"), xout = PinById(xf, u"Out"),
                 rin = PinById(rend, u"In");
    // Output of a transform cannot connect before its input; input to input is refused.
    EXPECT_TRUE(FAILED(xout->Connect(rin, nullptr)));
    EXPECT_EQ(xin->Connect(rin, nullptr), VFW_E_INVALID_DIRECTION);
    // A type the renderer refuses.
    auto picky = core::MakeCom<CTestRenderer>(MEDIATYPE_Audio);
    EXPECT_TRUE(FAILED(out->Connect(PinById(picky, u"In"), nullptr)));
    EXPECT_FALSE(PinById(picky, u"In") && [&] { ComPtr<IPin> p; return PinById(picky, u"In")->ConnectedTo(&p) == S_OK; }());
    ASSERT_EQ(out->Connect(xin, nullptr), S_OK);
    EXPECT_EQ(out->Connect(xin, nullptr), VFW_E_ALREADY_CONNECTED);
    ASSERT_EQ(xout->Connect(rin, nullptr), S_OK);
    AM_MEDIA_TYPE mt{};
    ASSERT_EQ(rin->ConnectionMediaType(&mt), S_OK);
    EXPECT_EQ(mt.majortype, MEDIATYPE_Video);
    FreeMediaType(mt);
    ASSERT_EQ(src->Pause(), S_OK);
    EXPECT_EQ(out->Disconnect(), VFW_E_NOT_STOPPED);
    src->Stop();
    EXPECT_EQ(out->Disconnect(), S_OK);
    EXPECT_EQ(xin->Disconnect(), S_OK);
    EXPECT_EQ(xin->Disconnect(), S_FALSE);
    ComPtr<IPin> peer;
    EXPECT_EQ(out->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
}

TEST_F(ChainTest, RunsToEndOfStreamWithoutAClockAndDropsOnSFalse) {
    src->AddStream(TestVideoType(), 50);
    xf->dropEvery = 5;
    ASSERT_EQ(PinById(src, u"Video")->Connect(PinById(xf, u"In"), nullptr), S_OK);
    ASSERT_EQ(PinById(xf, u"Out")->Connect(PinById(rend, u"In"), nullptr), S_OK);
    for (IBaseFilter* f : {static_cast<IBaseFilter*>(rend.Get()), static_cast<IBaseFilter*>(xf.Get()),
                           static_cast<IBaseFilter*>(src.Get())})
        ASSERT_EQ(f->Run(0), S_OK);
    for (int i = 0; i < 500 && !rend->HasSeenEndOfStream(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(rend->HasSeenEndOfStream());
    EXPECT_EQ(rend->samples.load(), 40);
    EXPECT_EQ(rend->bytes.load(), 40 * 1000);
}
