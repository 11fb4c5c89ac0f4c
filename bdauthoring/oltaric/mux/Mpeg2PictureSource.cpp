// Mpeg2PictureSource: picture cutting by start codes, per-GOP display order and durations.
#include "Mpeg2PictureSource.h"

#include "VideoHeaders.h"
#include "bits/BitReader.h"

#include <algorithm>
#include <numeric>

namespace oltaric {
namespace {
constexpr std::size_t kMaxGopBytes = 64u << 20;
constexpr std::size_t kMaxGopPictures = 1024;
} // namespace

void Mpeg2PictureSource::ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) {
    for (std::size_t i = 0; i + 8 <= head.size() && info.VideoFormat == 0; ++i)
        if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 && head[i + 3] == 0xB3)
            ParseMpeg2SequenceHeader(head.subspan(i), info);
}

bool Mpeg2PictureSource::Open(const std::string& path, const ClipProgramInfo&) { return reader_.Open(path); }

bool Mpeg2PictureSource::ReadPicture(Coded& cur, bool& gopStart) {
    cur = Coded{};
    gopStart = false;
    bool havePicture = false, haveSlice = false, secondField = false;
    bool rff = false, tff = false;
    // Looks at one range of the picture (the carried range that opened it comes first).
    auto take = [&](std::span<const std::uint8_t> r, int code) {
        if (code == 0xB8 && !havePicture)
            gopStart = true;
        if (code == 0xB5 && r.size() >= 9) {
            int id = r[4] >> 4;
            if (id == 1)
                progressiveSequence_ = (r[5] & 0x08) != 0;
            if (id == 8 && !secondField) {
                bits::BitReader b(r.subspan(4, 5));
                b.SkipBits(4 + 16 + 2);
                cur.structure = int(b.GetBits(2));
                tff = b.GetFlag();
                b.SkipBits(5);
                rff = b.GetFlag();
                cur.secondFieldDue = cur.structure != 3;
            }
        } else if (code == 0x00 && r.size() >= 6) {
            if (!havePicture) {
                havePicture = true;
                cur.temporalReference = (r[4] << 2) | (r[5] >> 6);
                cur.type = (r[5] >> 3) & 7;
            } else {
                secondField = true;
            }
        } else if (code >= 0x01 && code <= 0xAF) {
            haveSlice = true;
            cur.lastSliceRow = std::max(cur.lastSliceRow, code);
        }
    };
    if (!carry_.empty()) {
        cur.pic.data = std::move(carry_);
        carry_.clear();
        take(cur.pic.data, carryCode_);
    }
    std::span<const std::uint8_t> r;
    int code = 0;
    while (!end_ && reader_.Next(r, code)) {
        bool boundary = haveSlice && (code == 0xB3 || code == 0xB8 ||
                                      (code == 0x00 && !(cur.secondFieldDue && !secondField)));
        if (boundary) {
            carry_.assign(r.begin(), r.end());
            carryCode_ = code;
            break;
        }
        cur.pic.data.insert(cur.pic.data.end(), r.begin(), r.end());
        take(r, code);
        if (code == 0xB7)
            break;
    }
    if (!havePicture)
        return false;
    int& rows = sliceRows_[cur.structure == 3 ? 0 : 1];
    rows = std::max(rows, cur.lastSliceRow);
    cur.pic.intra = cur.type == 1;
    if (cur.structure != 3)
        cur.pic.fields = 2;
    else if (progressiveSequence_)
        cur.pic.fields = 2 * (1 + (rff ? 1 : 0) + (rff && tff ? 1 : 0));
    else
        cur.pic.fields = 2 + (rff ? 1 : 0);
    return true;
}

void Mpeg2PictureSource::Place(std::vector<Coded>& gop) {
    std::vector<std::size_t> order(gop.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return gop[a].temporalReference < gop[b].temporalReference; });
    std::int64_t t = base_;
    for (std::size_t k : order) {
        gop[k].pic.displayField = t;
        t += gop[k].pic.fields;
    }
    std::int64_t d = base_;
    std::int64_t lead = 0;
    for (auto& c : gop) {
        c.pic.decodeField = d;
        d += c.pic.fields;
        lead = std::max(lead, c.pic.decodeField - c.pic.displayField);
    }
    base_ = t;
    if (!placedFirst_) {
        placedFirst_ = true;
        reorder_ = lead;
    }
    for (auto& c : gop)
        ready_.push_back(std::move(c.pic));
}

int Mpeg2PictureSource::FillGop() {
    std::vector<Coded> gop = std::move(pendingGop_);
    pendingGop_.clear();
    std::size_t bytes = 0;
    for (auto& c : gop)
        bytes += c.pic.data.size();
    while (true) {
        Coded c;
        bool gopStart = false;
        if (!ReadPicture(c, gopStart))
            break;
        if (gopStart && !gop.empty()) {
            pendingGop_.push_back(std::move(c));
            break;
        }
        bytes += c.pic.data.size();
        gop.push_back(std::move(c));
        if (bytes > kMaxGopBytes || gop.size() > kMaxGopPictures)
            return -1;
    }
    // The stream's last picture has fewer slice rows than the others: the file ends inside it.
    if (pendingGop_.empty() && !gop.empty() && !droppedLast_ &&
        gop.back().lastSliceRow < sliceRows_[gop.back().structure == 3 ? 0 : 1]) {
        gop.pop_back();
        droppedLast_ = true;
    }
    if (gop.empty())
        return 0;
    Place(gop);
    return 1;
}

int Mpeg2PictureSource::Next(VideoPicture& picture) {
    return NextReadyPicture(ready_, [this] { return FillGop(); }, picture);
}

} // namespace oltaric
