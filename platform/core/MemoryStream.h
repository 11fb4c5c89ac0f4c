// CMemoryStream: the growable stream in memory behind CreateStreamOnHGlobal.
//
// Threads: any thread; each call takes the buffer's mutex, which guards the bytes and, for
// simplicity, this stream's position too. Clones share the buffer (shared_ptr) and keep their own
// position; the bytes go when the last stream over them is released.
#pragma once

#include "core/ComObject.h"
#include "core/Stream.h"

#include <memory>
#include <mutex>
#include <vector>

namespace core {

class CMemoryStream : public ComObject<IStream> {
public:
    struct Buffer {
        std::mutex lock;
        std::vector<BYTE> bytes;
    };

    explicit CMemoryStream(std::shared_ptr<Buffer> buffer, ULONGLONG position = 0);

    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* read) override;
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* written) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) override;
    STDMETHODIMP CopyTo(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                        ULARGE_INTEGER* written) override;
    STDMETHODIMP Commit(DWORD flags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override;
    STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override;
    STDMETHODIMP Clone(IStream** out) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::shared_ptr<Buffer> buffer_;
    ULONGLONG position_;
};

} // namespace core
