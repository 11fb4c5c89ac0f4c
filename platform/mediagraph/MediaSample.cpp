// CMediaSample: a buffer handed out by CMemAllocator.
#include "mediagraph/MediaSample.h"

#include "mediagraph/MemAllocator.h"

namespace mg {

CMediaSample::CMediaSample(CMemAllocator* allocator, BYTE* buffer, long size)
    : allocator_(allocator), buffer_(buffer), size_(size) {}

CMediaSample::~CMediaSample() = default;

STDMETHODIMP CMediaSample::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMediaSample) {
        *ppv = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == IID_IDeferredSample) {
        *ppv = static_cast<IDeferredSample*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef() { return ULONG(refs_.fetch_add(1, std::memory_order_relaxed) + 1); }

STDMETHODIMP_(ULONG) CMediaSample::Release() {
    long left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        content_.reset(); // the producer's buffers go back as soon as the sample does
        allocator_->ReleaseBuffer(this); // may delete the allocator and this sample
    }
    return ULONG(left);
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** buffer) {
    if (!buffer)
        return E_POINTER;
    if (content_) {
        content_->WriteTo(buffer_, size_);
        content_.reset();
    }
    *buffer = buffer_;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetContent(ISampleContent* content) {
    content_.reset(content);
    return S_OK;
}

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
    if (!start || !end)
        return E_POINTER;
    if (!timeValid_)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = start_;
    if (!stopValid_) {
        *end = start_ + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *end = end_;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
    if (!start) {
        timeValid_ = stopValid_ = false;
        return S_OK;
    }
    timeValid_ = true;
    start_ = *start;
    stopValid_ = end != nullptr;
    end_ = end ? *end : 0;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL sync) {
    sync_ = sync != FALSE;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL preroll) {
    preroll_ = preroll != FALSE;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL discontinuity) {
    discontinuity_ = discontinuity != FALSE;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetActualDataLength(long length) {
    if (length < 0 || length > size_)
        return VFW_E_BUFFER_OVERFLOW;
    length_ = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** type) {
    if (!type)
        return E_POINTER;
    *type = nullptr;
    if (!type_)
        return S_FALSE;
    *type = CreateMediaType(type_.get());
    return *type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* type) {
    if (!type)
        type_.reset();
    else
        type_ = std::make_unique<CMediaType>(*type);
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end) {
    if (!start || !end)
        return E_POINTER;
    if (!mediaTimeValid_)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = mediaStart_;
    *end = mediaEnd_;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* end) {
    if (!start) {
        mediaTimeValid_ = false;
        return S_OK;
    }
    if (!end)
        return E_POINTER;
    mediaTimeValid_ = true;
    mediaStart_ = *start;
    mediaEnd_ = *end;
    return S_OK;
}

void CMediaSample::ResetProperties() {
    length_ = 0;
    timeValid_ = stopValid_ = mediaTimeValid_ = false;
    sync_ = preroll_ = discontinuity_ = false;
    type_.reset();
    content_.reset();
}

} // namespace mg
