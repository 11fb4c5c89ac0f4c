// CMemAllocator: a fixed pool of sample buffers shared by an output pin and the input pin it
// delivers to.
//
// Threads: GetBuffer is called on streaming threads and blocks while every buffer is out;
// Commit/Decommit come from the pins' Active/Inactive on the graph's control thread; samples
// come back (ReleaseBuffer) on whatever thread drops the last reference.
// Lock: mutex_ guards the free list, the committed flag and the properties; GetBuffer waits on
// cv_. Decommit wakes every waiter, which then fails with VFW_E_NOT_COMMITTED: this is how
// stopping the graph unblocks a streaming thread waiting for a buffer.
// Ownership: the allocator owns every sample; each sample that is out holds a reference on the
// allocator, so the memory outlives the last sample. Buffers are freed once decommitted and idle.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/FilterInterfaces.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace mg {

class CMediaSample;

class CMemAllocator : public core::ComObject<IMemAllocator> {
public:
    CMemAllocator();

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* props) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

    static ComPtr<IMemAllocator> Create();

protected:
    ~CMemAllocator() override;

private:
    void FreeIfIdleLocked(std::vector<CMediaSample*>& dead, std::vector<BYTE*>& deadMemory);

    std::mutex mutex_;
    std::condition_variable cv_;
    ALLOCATOR_PROPERTIES props_{0, 0, 1, 0};
    bool propsSet_ = false;
    bool committed_ = false;
    std::vector<CMediaSample*> all_;
    std::vector<CMediaSample*> free_;
    std::vector<BYTE*> memory_;
};

} // namespace mg
