// The growable memory stream: bytes in a shared vector, one position per stream object.
#include "core/MemoryStream.h"
#include "core/StreamDetail.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace core {

CMemoryStream::CMemoryStream(std::shared_ptr<Buffer> buffer, ULONGLONG position)
    : buffer_(std::move(buffer)), position_(position) {}

HRESULT CMemoryStream::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid != IID_ISequentialStream)
        return E_NOINTERFACE;
    *ppv = static_cast<ISequentialStream*>(static_cast<IStream*>(this));
    AddRef();
    return S_OK;
}

STDMETHODIMP CMemoryStream::Read(void* pv, ULONG cb, ULONG* read) {
    if (read)
        *read = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    const std::vector<BYTE>& bytes = buffer_->bytes;
    if (position_ >= bytes.size())
        return cb ? S_FALSE : S_OK;
    std::size_t n = std::min<std::size_t>(cb, bytes.size() - std::size_t(position_));
    if (n)
        std::memcpy(pv, bytes.data() + position_, n);
    position_ += n;
    if (read)
        *read = ULONG(n);
    return S_OK;
}

STDMETHODIMP CMemoryStream::Write(const void* pv, ULONG cb, ULONG* written) {
    if (written)
        *written = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    if (!cb)
        return S_OK;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    std::vector<BYTE>& bytes = buffer_->bytes;
    if (position_ > bytes.max_size() || bytes.max_size() - position_ < cb)
        return STG_E_MEDIUMFULL;
    std::size_t end = std::size_t(position_) + cb;
    try {
        if (end > bytes.size())
            bytes.resize(end); // a gap after a seek past the end fills with zeros
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    } catch (const std::length_error&) {
        return STG_E_MEDIUMFULL;
    }
    std::memcpy(bytes.data() + position_, pv, cb);
    position_ = end;
    if (written)
        *written = cb;
    return S_OK;
}

STDMETHODIMP CMemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::lock_guard<std::mutex> guard(buffer_->lock);
    ULONGLONG target = 0;
    HRESULT hr = detail::SeekTarget(position_, buffer_->bytes.size(), move, origin, target);
    if (FAILED(hr))
        return hr;
    position_ = target;
    if (newPosition)
        newPosition->QuadPart = target;
    return S_OK;
}

STDMETHODIMP CMemoryStream::SetSize(ULARGE_INTEGER newSize) {
    std::lock_guard<std::mutex> guard(buffer_->lock);
    if (newSize.QuadPart > buffer_->bytes.max_size())
        return STG_E_MEDIUMFULL;
    try {
        buffer_->bytes.resize(std::size_t(newSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    } catch (const std::length_error&) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

STDMETHODIMP CMemoryStream::CopyTo(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                                   ULARGE_INTEGER* written) {
    return detail::CopyStream(this, dest, cb, read, written);
}

STDMETHODIMP CMemoryStream::Commit(DWORD) {
    return S_OK;
}
STDMETHODIMP CMemoryStream::Revert() {
    return S_OK;
}
STDMETHODIMP CMemoryStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}
STDMETHODIMP CMemoryStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

STDMETHODIMP CMemoryStream::Stat(STATSTG* stat, DWORD) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> guard(buffer_->lock);
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = buffer_->bytes.size();
    stat->grfMode = STGM_READWRITE;
    return S_OK;
}

STDMETHODIMP CMemoryStream::Clone(IStream** out) {
    if (!out)
        return STG_E_INVALIDPOINTER;
    ULONGLONG position;
    {
        std::lock_guard<std::mutex> guard(buffer_->lock);
        position = position_;
    }
    ComPtr<CMemoryStream> clone = MakeCom<CMemoryStream>(buffer_, position);
    if (!clone) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    *out = clone.Detach();
    return S_OK;
}

} // namespace core
