// Reading the effect chain block through a memory stream over exactly its bytes.
#include "EffectChain.h"

#include "core/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace ravelin {

std::vector<ComPtr<IAudioEffect>> ReadEffectChain(const BYTE* block, std::size_t size,
                                                  const EffectCreator& create, long sampleRate,
                                                  long channels) {
    std::vector<ComPtr<IAudioEffect>> chain;
    if (!block || size < 4)
        return chain;
    std::uint32_t total = 0;
    std::memcpy(&total, block, 4);
    if (total <= 4 || total > size)
        return chain;
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    buffer->bytes.assign(block, block + total);
    ComPtr<IStream> stream = core::MakeCom<core::CMemoryStream>(buffer, 4);
    if (!stream)
        return chain;
    ULONGLONG position = 4;
    while (position < total) {
        if (total - position < 20)
            break;
        CLSID clsid{};
        std::int32_t index = 0;
        ULONG read = 0;
        if (FAILED(stream->Read(&clsid, 16, &read)) || read != 16 || FAILED(stream->Read(&index, 4, &read)) ||
            read != 4)
            break;
        ComPtr<IAudioEffect> effect;
        if (!create || FAILED(create(clsid, effect.GetAddressOf())) || !effect)
            break;
        effect->SetFormat(sampleRate, channels);
        if (FAILED(effect->Load(stream)))
            break;
        LARGE_INTEGER zero{};
        ULARGE_INTEGER now{};
        if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &now)) || now.QuadPart > total)
            break;
        position = now.QuadPart;
        chain.push_back(std::move(effect));
    }
    return chain;
}

} // namespace ravelin
