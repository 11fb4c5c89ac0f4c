// Muxer: one libavformat multiplexer writing through a ByteSink with positioned writes (so that
// indexes and headers written last land at their offsets). Streams are added from the encoders'
// parameters, packets arrive with 100 ns time stamps and are interleaved here.
// Not thread-safe: the multiplexer filter serialises its input pins' calls with its own lock.
#pragma once

#include "AvPtr.h"
#include "ByteSink.h"

#include "core/Types.h"

#include <string>

namespace codecs {

class Muxer {
public:
    Muxer() = default;
    ~Muxer();
    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;

    // `format` is libavformat's muxer name ("vob", "dvd", "mp4", "psp", "ipod", "mov", "flv",
    // "3gp", "avi", "asf"). kErrUnsupportedStream for an unknown name.
    HRESULT Open(const std::string& format, ByteSink* sink);
    // Adds a stream; returns its index (or a negative HRESULT).
    int AddStream(const AVCodecParameters* params, AVRational frameRate = {0, 1});
    // Writes the header once every stream has been added. kErrTypeNotAccepted when the container
    // cannot hold one of the streams.
    HRESULT Start();
    bool Started() const { return started_; }
    // Writes one packet (100 ns time stamps) of stream `index`. The first write error is kept and
    // returned from every later call.
    HRESULT Write(int index, AVPacket* pkt);
    // Writes the trailer and the last buffered bytes.
    HRESULT Finish();
    // The latest time stamp written, 100 ns.
    REFERENCE_TIME LastTime() const { return lastTime_; }
    const std::string& Format() const { return format_; }

private:
    static int WriteCallback(void* opaque, std::uint8_t* buf, int size);
    static std::int64_t SeekCallback(void* opaque, std::int64_t offset, int whence);
    void Close();

    ByteSink* sink_ = nullptr;
    std::string format_;
    AVFormatContext* ctx_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    HRESULT writeError_ = S_OK;
    bool started_ = false;
    bool finished_ = false;
    REFERENCE_TIME lastTime_ = 0;
};

// libavformat muxer names for the multiplexers' parameter values (see docs/components.md).
// MPEG-2 program stream multiplexer: 7 writes DVD program streams ("dvd"), others "vob".
std::string ProgramStreamFormat(int multiplexerValue);
// MP4 multiplexer, by its two values: (2, any) 3GP; (0, 2) PSP MP4; (0, 3) iPod/iPhone MP4;
// (0, 4) QuickTime; (0, 5) FLV; anything else plain MP4.
std::string Mp4FamilyFormat(int first, int second);

} // namespace codecs
