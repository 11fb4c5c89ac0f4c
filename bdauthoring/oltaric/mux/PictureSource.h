// PictureSource: what a video builder asks of its codec. A source reads the elementary stream,
// cuts it into coded pictures (a field pair counts as one picture) in decoding order and gives
// each its display and decoding position in fields, from which the builder stamps it with the
// exact frame period. Positions count fields from the stream's start; the display position of
// the first picture shown is 0 and every decoding position is at most its display position plus
// ReorderFields().
#pragma once

#include "ClipRecords.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace oltaric {

struct VideoPicture {
    std::vector<std::uint8_t> data;
    std::int64_t displayField = 0;
    std::int64_t decodeField = 0;
    int fields = 2;      // how long it is shown
    bool intra = false;  // an I picture (or IDR): an entry point
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Reads the codec's headers in the first bytes of the stream into the record.
    virtual void ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) = 0;
    virtual bool Open(const std::string& path, const ClipProgramInfo& info) = 0;
    // 1 a picture, 0 the end, -1 a stream that cannot be cut (too large a group, no pictures).
    virtual int Next(VideoPicture& picture) = 0;
    // How many fields decoding runs ahead of display (fixed for the stream once the first
    // picture is out).
    virtual std::int64_t ReorderFields() const = 0;
    virtual std::uint64_t Consumed() const = 0;
    virtual std::uint64_t FileSize() const = 0;
    virtual bool ReadFailed() const = 0;
    // True when the stream ended inside its last picture (it has fewer slice rows than the
    // pictures before it) and that picture was left out.
    virtual bool DroppedCutShortPicture() const { return false; }
};

// Next() of a source that cuts a whole group of pictures at a time: the first picture waiting in
// `ready`, which `fill` refills when it is empty (1 a group, 0 the end, -1 an error).
template <class Fill>
int NextReadyPicture(std::deque<VideoPicture>& ready, Fill&& fill, VideoPicture& picture) {
    if (ready.empty()) {
        int r = fill();
        if (r <= 0)
            return r;
    }
    picture = std::move(ready.front());
    ready.pop_front();
    return 1;
}

} // namespace oltaric
