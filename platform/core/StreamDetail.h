// Internal helpers shared by the memory and file streams; not for other modules.
#pragma once

#include "core/Stream.h"

namespace core::detail {

// The position a Seek lands on from `current` in a stream of `size` bytes; STG_E_INVALIDFUNCTION
// for an unknown origin or a position before 0 or beyond 2^63 - 1.
HRESULT SeekTarget(ULONGLONG current, ULONGLONG size, LARGE_INTEGER move, DWORD origin, ULONGLONG& target);

// IStream::CopyTo over Read and Write: up to cb bytes from `from`'s position to `to`'s.
HRESULT CopyStream(IStream* from, IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written);

// A STATSTG name: a CoTaskMemAlloc'd zero-terminated copy of the UTF-8 name, or null.
char16_t* AllocStatName(const std::string& utf8);

} // namespace core::detail
