// Small filters for the media-graph tests.
#include "TestFilters.h"

#include <cstring>

namespace mgtest {

namespace {
class CTestStream : public mg::CSourceStream {
public:
    CTestStream(CTestSource* f, const mg::CMediaType& type, long count, long failAt)
        : CSourceStream(f, type.majortype == MEDIATYPE_Video ? u"Video" : u"Audio"), type_(type), count_(count),
          failAt_(failAt) {}
    HRESULT CheckMediaType(const mg::CMediaType& mt) override { return mt == type_ ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = type_;
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES* req) override {
        ALLOCATOR_PROPERTIES want{3, 4096, 1, 0}, got{};
        if (req->cbBuffer > want.cbBuffer)
            want.cbBuffer = req->cbBuffer;
        return a->SetProperties(&want, &got);
    }
    HRESULT OnThreadStartPlay() override {
        n_ = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* s) override {
        if (count_ > 0 && n_ >= count_)
            return S_FALSE;
        if (n_ == failAt_)
            return E_FAIL;
        BYTE* p = nullptr;
        s->GetPointer(&p);
        std::memset(p, int(n_ & 0xFF), 1000);
        s->SetActualDataLength(1000);
        REFERENCE_TIME t0 = n_ * 400000, t1 = t0 + 400000;
        s->SetTime(&t0, &t1);
        s->SetSyncPoint(TRUE);
        ++n_;
        return S_OK;
    }

private:
    mg::CMediaType type_;
    long count_, failAt_;
    long n_ = 0;
};
} // namespace

CTestSource::CTestSource() : CSource(u"Test Source", CLSID_TestSource) {}

void CTestSource::AddStream(const mg::CMediaType& type, long count, long failAt) {
    AddPin(std::make_unique<CTestStream>(this, type, count, failAt));
}

CTestTransform::CTestTransform() : CTransformFilter(u"Test Transform", CLSID_TestTransform) {}

HRESULT CTestTransform::CheckInputType(const mg::CMediaType&) { return S_OK; }
HRESULT CTestTransform::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    mg::CMediaType want = in;
    if (outSubtype != GUID_NULL)
        want.subtype = outSubtype;
    return want == out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
HRESULT CTestTransform::GetMediaType(int position, mg::CMediaType* out) {
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    *out = Input()->CurrentMediaType();
    if (outSubtype != GUID_NULL)
        out->subtype = outSubtype;
    return S_OK;
}
HRESULT CTestTransform::DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES*) {
    ALLOCATOR_PROPERTIES want{2, 4096, 1, 0}, got{};
    return a->SetProperties(&want, &got);
}
HRESULT CTestTransform::Transform(IMediaSample* in, IMediaSample* out) {
    long n = ++seen;
    if (dropEvery > 0 && n % dropEvery == 0)
        return S_FALSE;
    BYTE *src = nullptr, *dst = nullptr;
    in->GetPointer(&src);
    out->GetPointer(&dst);
    std::memcpy(dst, src, std::size_t(in->GetActualDataLength()));
    out->SetActualDataLength(in->GetActualDataLength());
    return S_OK;
}

CTestRenderer::CTestRenderer(const GUID& major, const GUID& sub)
    : CBaseRenderer(u"Test Renderer", CLSID_TestRenderer), major_(major), sub_(sub) {}

HRESULT CTestRenderer::CheckMediaType(const mg::CMediaType& mt) {
    if (major_ != GUID_NULL && mt.majortype != major_)
        return S_FALSE;
    return sub_ == GUID_NULL || mt.subtype == sub_ ? S_OK : S_FALSE;
}

HRESULT CTestRenderer::DoRenderSample(IMediaSample* s) {
    long n = samples++;
    if (n == failAt)
        return STG_E_MEDIUMFULL;
    bytes += s->GetActualDataLength();
    return S_OK;
}

mg::CMediaType TestVideoType() { return mg::MakeVideoInfoType(MEDIASUBTYPE_RGB32, 16, 16, 32, 400000); }
mg::CMediaType TestAudioType() { return mg::MakePcmAudioType(48000, 2, 16); }

ComPtr<IPin> PinById(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> p;
    f->FindPin(id, &p);
    return p;
}

} // namespace mgtest
