// Positioned reads through IAsyncReader.
#include "AsyncReaderSource.h"

#include <algorithm>

namespace codecs {

std::int64_t AsyncReaderSource::Length() {
    LONGLONG total = 0, available = 0;
    if (FAILED(reader_->Length(&total, &available)))
        return -1;
    return total;
}

HRESULT AsyncReaderSource::ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size,
                                  std::size_t* got) {
    *got = 0;
    std::int64_t length = Length();
    if (position < 0)
        return E_INVALIDARG;
    if (length >= 0) {
        if (position >= length)
            return S_FALSE;
        size = std::size_t(std::min<std::int64_t>(std::int64_t(size), length - position));
    }
    if (size == 0)
        return S_FALSE;
    HRESULT hr = reader_->SyncRead(position, LONG(size), buffer);
    if (FAILED(hr))
        return STG_E_READFAULT;
    *got = size;
    return S_OK;
}

} // namespace codecs
