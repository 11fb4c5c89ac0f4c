// Vc1PictureSource: picture cutting by start codes and placement by picture types.
#include "Vc1PictureSource.h"

#include "VideoHeaders.h"
#include "bits/BitReader.h"

namespace oltaric {
namespace {
constexpr std::size_t kMaxPictureBytes = 64u << 20;
constexpr std::size_t kLookahead = 30;

// PTYPE: 110 I, 0 P, 10 B, 1110 BI, 1111 skipped.
int ReadPtype(bits::BitReader& r) {
    if (!r.GetFlag())
        return kVc1P;
    if (!r.GetFlag())
        return kVc1B;
    if (!r.GetFlag())
        return kVc1I;
    return r.GetFlag() ? kVc1Skipped : kVc1BI;
}
} // namespace

int Vc1PictureTypeOf(std::span<const std::uint8_t> header, bool interlace) {
    bits::BitReader r(header.first(std::min<std::size_t>(header.size(), 4)));
    if (interlace && r.GetFlag()) {
        if (r.GetFlag()) {
            // field-interlaced: FPTYPE names both fields; the first decides
            int f = int(r.GetBits(3));
            return f <= 1 ? kVc1I : f <= 3 ? kVc1P : f <= 5 ? kVc1B : kVc1BI;
        }
    }
    return ReadPtype(r);
}

void Vc1PictureSource::ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) {
    for (std::size_t i = 0; i + 8 <= head.size() && info.VideoFormat == 0; ++i) {
        if (!(head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 && head[i + 3] == 0x0F))
            continue;
        bool entry = false;
        for (std::size_t j = i + 4; j + 4 <= head.size() && !entry; ++j)
            entry = head[j] == 0 && head[j + 1] == 0 && head[j + 2] == 1 && head[j + 3] == 0x0E;
        if (entry)
            ParseVc1SequenceHeader(head.subspan(i), info);
    }
}

bool Vc1PictureSource::Open(const std::string& path, const ClipProgramInfo& info) {
    interlace_ = info.Vc1Interlace != 0;
    return reader_.Open(path);
}

bool Vc1PictureSource::ReadPicture(Coded& cur) {
    cur = Coded{};
    bool haveFrame = false;
    if (!carry_.empty()) {
        cur.pic.data = std::move(carry_);
        carry_.clear();
        if (carryCode_ == 0x0D && cur.pic.data.size() > 4) {
            haveFrame = true;
            cur.type = Vc1PictureTypeOf(std::span<const std::uint8_t>(cur.pic.data).subspan(4), interlace_);
        }
    }
    std::span<const std::uint8_t> r;
    int code = 0;
    while (!end_) {
        if (!reader_.Next(r, code)) {
            end_ = true;
            break;
        }
        bool opens = code == 0x0F || code == 0x0E || code == 0x0D || code == 0x1F || code == 0x1E || code == 0x1D;
        if (haveFrame && opens) {
            carry_.assign(r.begin(), r.end());
            carryCode_ = code;
            break;
        }
        cur.pic.data.insert(cur.pic.data.end(), r.begin(), r.end());
        if (code == 0x0D && r.size() > 4) {
            haveFrame = true;
            cur.type = Vc1PictureTypeOf(r.subspan(4), interlace_);
        }
        if (code == 0x0A)
            break;
        if (cur.pic.data.size() > kMaxPictureBytes)
            return false;
    }
    if (!haveFrame)
        return false;
    cur.pic.intra = cur.type == kVc1I;
    cur.pic.fields = 2;
    return true;
}

int Vc1PictureSource::FillGroup() {
    // Keep enough pictures to count the B pictures after an anchor.
    while (lookahead_.size() < kLookahead && !end_) {
        Coded c;
        if (!ReadPicture(c)) {
            if (!end_)
                return -1;
            // trailing bytes (the end code) go with the last picture
            if (!c.pic.data.empty() && !lookahead_.empty())
                lookahead_.back().pic.data.insert(lookahead_.back().pic.data.end(), c.pic.data.begin(),
                                                  c.pic.data.end());
            break;
        }
        lookahead_.push_back(std::move(c));
    }
    if (lookahead_.empty())
        return 0;
    Coded c = std::move(lookahead_.front());
    lookahead_.pop_front();
    std::int64_t k = decoded_++;
    c.pic.decodeField = 2 * k;
    if (c.type == kVc1B || c.type == kVc1BI) {
        c.pic.displayField = 2 * k - 2;
    } else {
        std::int64_t following = 0;
        for (const auto& n : lookahead_) {
            if (n.type != kVc1B && n.type != kVc1BI)
                break;
            ++following;
        }
        c.pic.displayField = 2 * (k + following);
    }
    ready_.push_back(std::move(c.pic));
    return 1;
}

int Vc1PictureSource::Next(VideoPicture& picture) {
    return NextReadyPicture(ready_, [this] { return FillGroup(); }, picture);
}

} // namespace oltaric
