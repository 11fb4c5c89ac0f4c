// Fuzz target of the stock splitter's reading path: the File Source's subtype probe, then the
// demultiplexer over every container (through our bounded reader over the bytes) and the
// decoders of its streams, packet by packet, with a seek back to the start half way.
#include "Decoder.h"
#include "Demuxer.h"
#include "FileSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class MemoryByteSource final : public codecs::ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    HRESULT ReadAt(std::int64_t position, std::uint8_t* buffer, std::size_t size, std::size_t* got) override {
        *got = 0;
        if (position < 0)
            return E_INVALIDARG;
        if (std::uint64_t(position) >= size_)
            return S_FALSE;
        *got = std::min(size, size_ - std::size_t(position));
        std::memcpy(buffer, data_ + position, *got);
        return S_OK;
    }
    std::int64_t Length() override { return std::int64_t(size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stock::ProbeStreamSubtype(data, std::min<std::size_t>(size, 256 * 1024), "input");
    MemoryByteSource source(data, size);
    codecs::Demuxer demuxer;
    if (FAILED(demuxer.Open(&source, codecs::DemuxFamily::Any)))
        return 0;
    std::vector<std::unique_ptr<codecs::Decoder>> decoders(std::size_t(demuxer.StreamCount()));
    for (int i = 0; i < demuxer.StreamCount(); ++i) {
        // As the stock decoders: pictures and sound only (subtitles are never decoded).
        const AVMediaType type = demuxer.Stream(i)->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        auto d = std::make_unique<codecs::Decoder>();
        if (SUCCEEDED(d->Open(demuxer.Stream(i)->codecpar, demuxer.Stream(i)->time_base, 1)))
            decoders[std::size_t(i)] = std::move(d);
    }
    codecs::PacketPtr packet = codecs::MakePacket();
    codecs::FramePtr frame = codecs::MakeFrame();
    for (int n = 0; n < 400 && demuxer.ReadPacket(packet.get()) == S_OK; ++n) {
        if (n == 200)
            demuxer.Seek(0);
        auto& d = decoders[std::size_t(packet->stream_index)];
        if (!d)
            continue;
        d->Send(packet.get());
        while (d->Receive(frame.get()) == S_OK)
            av_frame_unref(frame.get());
    }
    return 0;
}
