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
// Access modes reported in STATSTG::grfMode.
constexpr DWORD STGM_READ = 0x0;
constexpr DWORD STGM_WRITE = 0x1;
constexpr DWORD STGM_READWRITE = 0x2;
constexpr DWORD STGM_CREATE = 0x1000;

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
// There are no global memory handles here: `reserved` must be null (E_INVALIDARG otherwise) and
// the memory always goes with the last stream over it.
//
// Both stream kinds: Read gives S_FALSE with nothing read at or past the end; Seek may go past the
// end (a later Write fills the gap with zeros) but not before 0 (STG_E_INVALIDFUNCTION); SetSize
// keeps the position; LockRegion and UnlockRegion answer STG_E_INVALIDFUNCTION.
HRESULT CreateStreamOnHGlobal(void* reserved, BOOL deleteOnRelease, IStream** out);

namespace core {
// A memory stream holding a copy of the bytes, position 0.
ComPtr<IStream> CreateMemoryStream(const void* data = nullptr, std::size_t size = 0);
// The whole content of a memory stream created above (or of any stream: read from 0 to its end,
// restoring its position).
std::vector<BYTE> StreamContents(IStream* stream);
// Opens a file as a stream. `write` opens it read-write, `create` truncates or creates it (and
// implies write). STG_E_FILENOTFOUND, STG_E_ACCESSDENIED (also for a folder) or E_FAIL. Writes
// to a read-only stream give STG_E_ACCESSDENIED; Stat names the path given here.
HRESULT CreateFileStream(const std::string& utf8Path, bool write, bool create, IStream** out);
} // namespace core
