// CMediaSample: one buffer of a CMemAllocator, with times, media times, flags and an optional
// media-type change, and content whose bytes wait in another form (IDeferredSample). When its
// last reference goes, it drops that content and returns to its allocator instead of being
// deleted. Only the thread that holds a sample touches it; the reference count is atomic.
#pragma once

#include "mediagraph/DeferredSample.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/FilterInterfaces.h"

#include <atomic>
#include <memory>

namespace mg {

class CMemAllocator;

class CMediaSample final : public IMediaSample, public IDeferredSample {
public:
    CMediaSample(CMemAllocator* allocator, BYTE* buffer, long size);
    ~CMediaSample();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetPointer(BYTE** buffer) override;
    STDMETHODIMP_(long) GetSize() override { return size_; }
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    STDMETHODIMP IsSyncPoint() override { return sync_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetSyncPoint(BOOL sync) override;
    STDMETHODIMP IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL preroll) override;
    STDMETHODIMP_(long) GetActualDataLength() override { return length_; }
    STDMETHODIMP SetActualDataLength(long length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* end) override;
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* end) override;

    STDMETHODIMP SetContent(ISampleContent* content) override;
    STDMETHODIMP_(const ISampleContent*) GetContent() override { return content_.get(); }

    // Back to the state of a fresh buffer (the allocator calls this before handing it out).
    void ResetProperties();

private:
    CMemAllocator* allocator_;
    BYTE* buffer_;
    long size_;
    long length_ = 0;
    std::atomic<long> refs_{0};
    bool timeValid_ = false, stopValid_ = false, mediaTimeValid_ = false;
    bool sync_ = false, preroll_ = false, discontinuity_ = false;
    REFERENCE_TIME start_ = 0, end_ = 0;
    LONGLONG mediaStart_ = 0, mediaEnd_ = 0;
    std::unique_ptr<CMediaType> type_;
    std::unique_ptr<ISampleContent> content_; // bytes not yet in buffer_
};

} // namespace mg
