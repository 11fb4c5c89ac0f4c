// Demuxer: reads one container through a ByteSource with libavformat, restricted to one family
// of containers, so that the MP4 and the MPEG demultiplexers each refuse the other's files.
// Hardened for files from outside: all bytes come through our own reader, the only protocol is
// "file", and every nested open (playlists, references to other files) is refused.
// One thread at a time; the caller keeps the ByteSource alive while the Demuxer is open.
#pragma once

#include "AvPtr.h"
#include "ByteSource.h"

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace codecs {

enum class DemuxFamily {
    ProgramStream, // MPEG program and transport streams, MPEG elementary video
    Mp4,           // the ISO/QuickTime family: mp4, mov, m4a, 3gp
    Any,           // every container libavformat knows (the media-information object)
};

class Demuxer {
public:
    Demuxer() = default;
    ~Demuxer();
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    // Probes and opens. kErrUnsupportedStream when the container is not of the family,
    // kErrInvalidFileFormat when it cannot be read.
    HRESULT Open(ByteSource* source, DemuxFamily family);
    // True when libavformat's demuxer `name` (as in AVInputFormat::name) belongs to the family.
    static bool FamilyAccepts(DemuxFamily family, const char* name);

    bool IsOpen() const { return ctx_ != nullptr; }
    const char* FormatName() const;
    int StreamCount() const;
    const AVStream* Stream(int index) const;
    // Index of the best stream of a type, or -1.
    int BestStream(AVMediaType type) const;
    // Play length in 100 ns units, 0 when unknown.
    REFERENCE_TIME Duration() const;

    // Next packet (time base: its stream's, also in pkt->time_base), its times counted from the
    // file's start time (a program or transport stream's first time stamp is not 0), so they
    // run from 0 to Duration(). S_FALSE at the regular end; kErrInvalidFileFormat when the file
    // is cut short or damaged; STG_E_READFAULT once a read of the source has failed.
    HRESULT ReadPacket(AVPacket* pkt);
    // Moves to the key frame at or before `position` (100 ns, counted as ReadPacket's times).
    HRESULT Seek(REFERENCE_TIME position);
    // Moves to the file's first byte in a program or transport stream (a seek to time 0 in a
    // stream without an index can land after the first group's headers), else to time 0.
    HRESULT Rewind();
    // Forgets the file; Open may be called again.
    void Close();

private:
    static int ReadCallback(void* opaque, std::uint8_t* buf, int size);
    static std::int64_t SeekCallback(void* opaque, std::int64_t offset, int whence);

    ByteSource* source_ = nullptr;
    std::int64_t position_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* ctx_ = nullptr;
    DemuxFamily family_ = DemuxFamily::Any;
    std::vector<std::int64_t> delivered_;
    bool countSamples_ = true;
    bool readFailed_ = false; // a read of the source failed: the stream is not complete
};

} // namespace codecs
