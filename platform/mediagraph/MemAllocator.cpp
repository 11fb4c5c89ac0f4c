// CMemAllocator: a blocking pool of sample buffers.
#include "mediagraph/MemAllocator.h"

#include "mediagraph/MediaSample.h"

#include <algorithm>
#include <cstdlib>

namespace mg {

CMemAllocator::CMemAllocator() = default;

CMemAllocator::~CMemAllocator() {
    for (CMediaSample* s : all_)
        delete s;
    for (BYTE* m : memory_)
        std::free(m);
}

ComPtr<IMemAllocator> CMemAllocator::Create() {
    auto a = core::MakeCom<CMemAllocator>();
    return ComPtr<IMemAllocator>(a.Get());
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) {
    if (!request || !actual)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    if (committed_)
        return VFW_E_ALREADY_COMMITTED;
    if (free_.size() != all_.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    long align = request->cbAlign <= 0 ? 1 : request->cbAlign;
    if (align & (align - 1))
        return VFW_E_BADALIGN;
    ALLOCATOR_PROPERTIES p = *request;
    p.cbAlign = align;
    p.cBuffers = std::max(1L, p.cBuffers);
    p.cbBuffer = std::max(0L, p.cbBuffer);
    p.cbPrefix = std::max(0L, p.cbPrefix);
    // Round the whole buffer (prefix included) up to the alignment.
    long total = p.cbBuffer + p.cbPrefix;
    if (total % align)
        p.cbBuffer += align - total % align;
    props_ = p;
    propsSet_ = true;
    *actual = p;
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* props) {
    if (!props)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *props = props_;
    return S_OK;
}

STDMETHODIMP CMemAllocator::Commit() {
    std::vector<CMediaSample*> dead;
    std::vector<BYTE*> deadMemory;
    {
        std::lock_guard lock(mutex_);
        if (!propsSet_)
            return VFW_E_SIZENOTSET;
        if (committed_)
            return S_OK;
        // Buffers of an earlier commit that were never freed are reused when the size still fits.
        bool reuse = !all_.empty() && free_.size() == all_.size() && long(all_.size()) == props_.cBuffers &&
                     all_.front()->GetSize() == props_.cbBuffer;
        if (!reuse && free_.size() == all_.size()) {
            dead.swap(all_);
            deadMemory.swap(memory_);
            free_.clear();
            for (long i = 0; i < props_.cBuffers; ++i) {
                std::size_t bytes = std::size_t(props_.cbBuffer + props_.cbPrefix) + std::size_t(props_.cbAlign);
                auto* m = static_cast<BYTE*>(std::malloc(bytes ? bytes : 1));
                if (!m) {
                    for (CMediaSample* s : all_)
                        delete s;
                    for (BYTE* mm : memory_)
                        std::free(mm);
                    all_.clear();
                    free_.clear();
                    memory_.clear();
                    return E_OUTOFMEMORY;
                }
                memory_.push_back(m);
                auto addr = reinterpret_cast<std::uintptr_t>(m) + std::uintptr_t(props_.cbPrefix);
                addr = (addr + std::uintptr_t(props_.cbAlign) - 1) & ~(std::uintptr_t(props_.cbAlign) - 1);
                auto* s = new CMediaSample(this, m + (addr - reinterpret_cast<std::uintptr_t>(m)), props_.cbBuffer);
                all_.push_back(s);
                free_.push_back(s);
            }
        }
        committed_ = true;
    }
    for (CMediaSample* s : dead)
        delete s;
    for (BYTE* m : deadMemory)
        std::free(m);
    return S_OK;
}

void CMemAllocator::FreeIfIdleLocked(std::vector<CMediaSample*>& dead, std::vector<BYTE*>& deadMemory) {
    if (committed_ || free_.size() != all_.size())
        return;
    dead.swap(all_);
    deadMemory.swap(memory_);
    free_.clear();
}

STDMETHODIMP CMemAllocator::Decommit() {
    std::vector<CMediaSample*> dead;
    std::vector<BYTE*> deadMemory;
    {
        std::lock_guard lock(mutex_);
        committed_ = false;
        FreeIfIdleLocked(dead, deadMemory);
    }
    cv_.notify_all();
    for (CMediaSample* s : dead)
        delete s;
    for (BYTE* m : deadMemory)
        std::free(m);
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags) {
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    CMediaSample* s = nullptr;
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!committed_)
                return VFW_E_NOT_COMMITTED;
            if (!free_.empty())
                break;
            if (flags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            cv_.wait(lock);
        }
        s = free_.back();
        free_.pop_back();
    }
    AddRef(); // held by the sample until it comes back
    s->ResetProperties();
    s->AddRef();
    *sample = s;
    return S_OK;
}

STDMETHODIMP CMemAllocator::ReleaseBuffer(IMediaSample* sample) {
    auto* s = static_cast<CMediaSample*>(sample);
    std::vector<CMediaSample*> dead;
    std::vector<BYTE*> deadMemory;
    {
        std::lock_guard lock(mutex_);
        free_.push_back(s);
        FreeIfIdleLocked(dead, deadMemory);
    }
    cv_.notify_one();
    for (CMediaSample* d : dead)
        delete d;
    for (BYTE* m : deadMemory)
        std::free(m);
    Release(); // the reference the sample held
    return S_OK;
}

} // namespace mg
