// CFileStream: a stream over an open POSIX file descriptor with 64-bit offsets.
//
// Threads: any thread; reads and writes use pread/pwrite at this stream's own position, so clones
// (which share the descriptor through a shared_ptr and close it with the last one) never disturb
// each other's position. One stream object is not meant to be used from two threads at once.
#pragma once

#include "core/ComObject.h"
#include "core/Stream.h"

#include <memory>
#include <string>

namespace core {

class CFileStream : public ComObject<IStream> {
public:
    // Owns fd (closed with the last stream over it).
    struct Descriptor {
        explicit Descriptor(int f) : fd(f) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int fd;
    };

    CFileStream(std::shared_ptr<Descriptor> file, std::string path, bool writable, ULONGLONG position = 0);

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
    HRESULT FileSize(ULONGLONG& size) const;

    std::shared_ptr<Descriptor> file_;
    std::string path_;
    bool writable_;
    ULONGLONG position_;
};

} // namespace core
