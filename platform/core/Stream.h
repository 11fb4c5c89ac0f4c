// IStream: the platform's byte-stream interface, with a growable memory implementation (the
// stream on global memory) and a file implementation.
#pragma once

#include "core/ComPtr.h"

#include <string>
#include <vector>

union LARGE_INTEGER {
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

enum STREAM_SEEK : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum STATFLAG : DWORD { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1 };
enum STGTY : DWORD { STGTY_STORAGE = 1, STGTY_STREAM = 2 };

struct STATSTG {
    char16_t* pwcsName = nullptr; // freed with CoTaskMemFree; null with STATFLAG_NONAME
    DWORD type = STGTY_STREAM;
    ULARGE_INTEGER cbSize{0};
    DWORD grfMode = 0;
};

struct ISequentialStream : IUnknown {
    static constexpr IID kIID = MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
    // Reads up to cb bytes; S_OK also when fewer were available (*read tells), S_FALSE at the end.
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* read) PURE;
    // Writes all cb bytes or fails (STG_E_MEDIUMFULL, STG_E_WRITEFAULT, STG_E_ACCESSDENIED).
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* written) PURE;
};
SUITE_DEFINE_IID(ISequentialStream);

struct IStream : ISequentialStream {
    static constexpr IID kIID = MakeGuid("0000000C-0000-0000-C000-000000000046");
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER newSize) PURE;
    STDMETHOD(CopyTo)(IStream* dest, ULARGE_INTEGER cb, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;
    // A second stream over the same bytes with its own position.
    STDMETHOD(Clone)(IStream** out) PURE;
};
SUITE_DEFINE_IID(IStream);
using LPSTREAM = IStream*;

void* CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(void* p);

// A growable stream in memory, position 0 (CreateStreamOnHGlobal with no initial memory).
HRESULT CreateStreamOnHGlobal(void* reserved, BOOL deleteOnRelease, IStream** out);

namespace core {
// A memory stream holding a copy of the bytes, position 0.
ComPtr<IStream> CreateMemoryStream(const void* data = nullptr, std::size_t size = 0);
// The whole content of a memory stream created above (or of any stream: read from 0 to its end,
// restoring its position).
std::vector<BYTE> StreamContents(IStream* stream);
// Opens a file as a stream. `write` opens it read-write, `create` truncates or creates it.
HRESULT CreateFileStream(const std::string& utf8Path, bool write, bool create, IStream** out);
} // namespace core
