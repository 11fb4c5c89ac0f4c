// CTransInPlaceFilter: in-place transforms, copying only when the buffers cannot be shared.
#include "mediagraph/TransInPlaceFilter.h"

#include "mediagraph/DeferredSample.h"

#include <algorithm>
#include <cstring>

namespace mg {

CTransInPlaceFilter::CTransInPlaceFilter(const char16_t* name, REFCLSID clsid, const char16_t* inName,
                                         const char16_t* inId, const char16_t* outName, const char16_t* outId)
    : CTransformFilter(name, clsid, inName, inId, outName, outId) {}

HRESULT CTransInPlaceFilter::CheckTransform(const CMediaType& in, const CMediaType& out) {
    return in == out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTransInPlaceFilter::GetMediaType(int position, CMediaType* out) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *out = Input()->CurrentMediaType();
    return S_OK;
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    ALLOCATOR_PROPERTIES want{4, 64 * 1024, 1, 0};
    if (IMemAllocator* up = Input()->Allocator()) {
        ALLOCATOR_PROPERTIES p{};
        if (SUCCEEDED(up->GetProperties(&p)) && p.cbBuffer > 0)
            want = p;
    }
    want.cBuffers = std::max(want.cBuffers, request->cBuffers);
    want.cbBuffer = std::max(want.cbBuffer, request->cbBuffer);
    want.cbAlign = std::max(1L, std::max(want.cbAlign, request->cbAlign));
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&want, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < want.cbBuffer ? E_FAIL : S_OK;
}

bool CTransInPlaceFilter::PassContent(IMediaSample* in, IMediaSample* out) {
    // Bytes the input still holds in their producer's form go on in that form: copied only if
    // this filter's transform or someone after it reads them.
    ComPtr<IDeferredSample> from, to;
    if (FAILED(in->QueryInterface(IID_IDeferredSample, from.GetVoidAddress())) ||
        FAILED(out->QueryInterface(IID_IDeferredSample, to.GetVoidAddress())))
        return false;
    const ISampleContent* content = from->GetContent();
    ISampleContent* copy = content ? content->Clone() : nullptr;
    if (!copy)
        return false;
    to->SetContent(copy);
    return true;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* in) {
    bool shared = Input()->Allocator() == Output()->Allocator() && !Input()->IsReadOnly();
    ComPtr<IMediaSample> sample;
    if (shared) {
        sample = in;
    } else {
        IMediaSample* raw = nullptr;
        HRESULT hr = InitializeOutputSample(in, &raw);
        if (FAILED(hr))
            return IsStopped() ? VFW_E_WRONG_STATE : hr;
        sample = ComPtr<IMediaSample>::Attach(raw);
        long n = in->GetActualDataLength();
        if (n > sample->GetSize())
            return StreamingError(VFW_E_BUFFER_OVERFLOW);
        if (!PassContent(in, sample)) {
            BYTE *src = nullptr, *dst = nullptr;
            in->GetPointer(&src);
            sample->GetPointer(&dst);
            std::memcpy(dst, src, std::size_t(n));
        }
        sample->SetActualDataLength(n);
    }
    HRESULT hr = Transform(sample);
    if (hr == S_FALSE)
        return S_OK;
    if (FAILED(hr))
        return StreamingError(hr);
    return Output()->Deliver(sample);
}

} // namespace mg
