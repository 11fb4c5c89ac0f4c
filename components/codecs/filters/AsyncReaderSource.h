// AsyncReaderSource: the engine's ByteSource over a source filter's IAsyncReader, so the
// demultiplexers read only what the graph's File Source gives them.
// Threads: any; IAsyncReader::SyncRead is safe to call from the demultiplexer's worker.
#pragma once

#include "ByteSource.h"

#include "core/ComPtr.h"
#include "mediagraph/FilterInterfaces.h"

namespace codecs {

class AsyncReaderSource final : public ByteSource {
public:
    explicit AsyncReaderSource(IAsyncReader* reader) : reader_(reader) {}
    HRESULT ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size, std::size_t* got) override;
    std::int64_t Length() override;

private:
    ComPtr<IAsyncReader> reader_;
};

} // namespace codecs
