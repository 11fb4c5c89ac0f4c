// Task memory, the stream factories and the helpers both stream kinds share.
#include "core/FileStream.h"
#include "core/MemoryStream.h"
#include "core/StreamDetail.h"
#include "core/Text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

void* CoTaskMemAlloc(SIZE_T size) {
    return std::malloc(size ? size : 1);
}

void CoTaskMemFree(void* p) {
    std::free(p);
}

HRESULT CreateStreamOnHGlobal(void* reserved, BOOL, IStream** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (reserved)
        return E_INVALIDARG;
    ComPtr<IStream> s = core::CreateMemoryStream();
    if (!s)
        return E_OUTOFMEMORY;
    *out = s.Detach();
    return S_OK;
}

namespace core {

namespace detail {

HRESULT SeekTarget(ULONGLONG current, ULONGLONG size, LARGE_INTEGER move, DWORD origin, ULONGLONG& target) {
    constexpr ULONGLONG kMax = ULONGLONG(std::numeric_limits<LONGLONG>::max());
    ULONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = current;
        break;
    case STREAM_SEEK_END:
        base = size;
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    if (base > kMax)
        return STG_E_INVALIDFUNCTION;
    if (move.QuadPart >= 0) {
        if (ULONGLONG(move.QuadPart) > kMax - base)
            return STG_E_INVALIDFUNCTION;
        target = base + ULONGLONG(move.QuadPart);
    } else {
        ULONGLONG back = ULONGLONG(-(move.QuadPart + 1)) + 1; // |move| without overflow
        if (back > base)
            return STG_E_INVALIDFUNCTION;
        target = base - back;
    }
    return S_OK;
}

HRESULT CopyStream(IStream* from, IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) {
    if (read)
        read->QuadPart = 0;
    if (written)
        written->QuadPart = 0;
    if (!to)
        return STG_E_INVALIDPOINTER;
    BYTE chunk[64 * 1024];
    ULONGLONG left = cb.QuadPart;
    ULONGLONG totalRead = 0, totalWritten = 0;
    HRESULT result = S_OK;
    while (left > 0) {
        ULONG want = ULONG(left < sizeof chunk ? left : sizeof chunk);
        ULONG got = 0;
        HRESULT hr = from->Read(chunk, want, &got);
        if (FAILED(hr)) {
            result = hr;
            break;
        }
        if (got == 0)
            break;
        totalRead += got;
        ULONG put = 0;
        hr = to->Write(chunk, got, &put);
        totalWritten += put;
        if (FAILED(hr)) {
            result = hr;
            break;
        }
        left -= got;
    }
    if (read)
        read->QuadPart = totalRead;
    if (written)
        written->QuadPart = totalWritten;
    return result;
}

char16_t* AllocStatName(const std::string& utf8) {
    std::u16string name = Utf8ToUtf16(utf8);
    void* block = CoTaskMemAlloc((name.size() + 1) * sizeof(char16_t));
    if (!block)
        return nullptr;
    char16_t* out = static_cast<char16_t*>(block);
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    return out;
}

} // namespace detail

ComPtr<IStream> CreateMemoryStream(const void* data, std::size_t size) {
    auto buffer = std::make_shared<CMemoryStream::Buffer>();
    if (data && size) {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        buffer->bytes.assign(bytes, bytes + size);
    }
    return MakeCom<CMemoryStream>(std::move(buffer));
}

std::vector<BYTE> StreamContents(IStream* stream) {
    std::vector<BYTE> out;
    if (!stream)
        return out;
    ULARGE_INTEGER saved{0};
    if (FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &saved)) ||
        FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)))
        return out;
    BYTE chunk[64 * 1024];
    for (;;) {
        ULONG got = 0;
        HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
        out.insert(out.end(), chunk, chunk + got);
        if (FAILED(hr) || hr == S_FALSE || got == 0)
            break;
    }
    stream->Seek(LARGE_INTEGER{LONGLONG(saved.QuadPart)}, STREAM_SEEK_SET, nullptr);
    return out;
}

HRESULT CreateFileStream(const std::string& utf8Path, bool write, bool create, IStream** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos)
        return STG_E_FILENOTFOUND;
    bool writable = write || create;
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (create)
        flags |= O_CREAT | O_TRUNC;
    int fd;
    do {
        fd = ::open(utf8Path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return STG_E_FILENOTFOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return STG_E_ACCESSDENIED;
        default:
            return E_FAIL;
        }
    }
    auto file = std::make_shared<CFileStream::Descriptor>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return E_FAIL;
    if (S_ISDIR(st.st_mode))
        return STG_E_ACCESSDENIED;
    ComPtr<CFileStream> s = MakeCom<CFileStream>(std::move(file), utf8Path, writable);
    if (!s)
        return E_OUTOFMEMORY;
    *out = s.Detach();
    return S_OK;
}

} // namespace core
