// AvcPictureSource: access-unit cutting, field pairing and POC-based placement.
#include "AvcPictureSource.h"

#include "AvcTailCheck.h"

#include <algorithm>
#include <cstdio>

namespace oltaric {
namespace {
constexpr std::size_t kMaxUnitBytes = 64u << 20;
constexpr std::size_t kMaxTailBytes = 64u << 20;

bool IsVcl(int type) { return type == 1 || type == 5; }

// The NAL unit of a range: after its start code, without the zero bytes that end it (they
// belong to the next start code).
std::span<const std::uint8_t> NalOf(std::span<const std::uint8_t> r) {
    std::size_t end = r.size();
    while (end > 3 && r[end - 1] == 0)
        --end;
    return r.size() > 3 ? r.subspan(3, end - 3) : std::span<const std::uint8_t>();
}
} // namespace

void AvcPictureSource::ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) {
    for (std::size_t i = 0; i + 5 <= head.size() && info.VideoFormat == 0; ++i)
        if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 0 && head[i + 3] == 1 && (head[i + 4] & 0x1F) == 7) {
            std::size_t end = i + 4;
            while (end + 3 < head.size() && !(head[end] == 0 && head[end + 1] == 0 && head[end + 2] <= 1))
                ++end;
            AvcSps s = ParseAvcSpsNal(head.subspan(i + 4, end - (i + 4)));
            if (s.ok)
                ApplyAvcSps(s, info);
        }
}

bool AvcPictureSource::Open(const std::string& path, const ClipProgramInfo&) {
    path_ = path;
    return reader_.Open(path);
}

void AvcPictureSource::Observe(int type, std::span<const std::uint8_t> r, Unit& unit) {
    auto nal = NalOf(r);
    if (type == 7) {
        AvcSps s = ParseAvcSpsNal(nal);
        if (s.badField && !damagedField_)
            damagedField_ = s.badField;
        if (s.ok) {
            sps_[s.spsId] = s;
            spsBytes_[s.spsId].assign(r.begin(), r.end());
            if (levelIdc_ == 0)
                levelIdc_ = s.levelIdc;
        }
    } else if (type == 8) {
        AvcPps p = ParseAvcPpsNal(nal);
        if (p.badField && !damagedField_)
            damagedField_ = p.badField;
        if (p.ok) {
            pps_[p.ppsId] = p;
            ppsBytes_[p.ppsId].assign(r.begin(), r.end());
        }
    } else if (IsVcl(type)) {
        // the PPS names the SPS; the first slice also picks the active SPS
        AvcSliceHeader probe = ParseAvcSliceHeader(nal, active_.ok ? active_ : AvcSps{}, false);
        auto pp = pps_.find(probe.ppsId);
        bool bottomPoc = pp != pps_.end() && pp->second.bottomPocPresent;
        if (pp != pps_.end()) {
            auto sp = sps_.find(pp->second.spsId);
            if (sp != sps_.end())
                active_ = sp->second;
        } else if (!active_.ok && !sps_.empty()) {
            active_ = sps_.begin()->second;
        }
        AvcSliceHeader h = ParseAvcSliceHeader(nal, active_, bottomPoc);
        if (active_.ok && h.badField && !damagedField_)
            damagedField_ = h.badField;
        if (!unit.hasSlice) {
            unit.hasSlice = true;
            unit.slice = h;
        }
        unit.lastFirstMb = std::max(unit.lastFirstMb, h.firstMb);
        std::uint32_t& most = lastFirstMb_[h.fieldPic ? 1 : 0];
        most = std::max(most, h.firstMb);
        if (!h.IsIntra())
            unit.intra = false;
    }
}

bool AvcPictureSource::ReadUnit(Unit& unit) {
    unit = Unit{};
    unit.data = std::move(carry_);
    carry_.clear();
    if (carryType_ >= 0) {
        // the range that ended the last unit opens this one
        Observe(carryType_, unit.data, unit);
        carryType_ = -1;
    }
    std::span<const std::uint8_t> r;
    int code = 0;
    while (!end_) {
        if (!reader_.Next(r, code)) {
            end_ = true;
            break;
        }
        int type = code < 0 ? -1 : code & 0x1F;
        bool boundary = false;
        if (unit.hasSlice) {
            if (type == 9 || type == 7 || type == 8 || type == 6 || (type >= 14 && type <= 18))
                boundary = true;
            else if (IsVcl(type) && r.size() > 4) {
                // first_mb_in_slice is 0 exactly when the slice data starts with a 1 bit
                boundary = (r[4] & 0x80) != 0;
            }
        }
        if (boundary) {
            carry_.assign(r.begin(), r.end());
            carryType_ = type;
            unit.offset = reader_.Consumed() - r.size() - unit.data.size();
            return !unit.data.empty();
        }
        unit.data.insert(unit.data.end(), r.begin(), r.end());
        if (type >= 0)
            Observe(type, r, unit);
        if (unit.data.size() > kMaxUnitBytes)
            return false;
    }
    unit.offset = reader_.Consumed() - unit.data.size();
    return !unit.data.empty();
}

std::int64_t AvcPictureSource::ComputePoc(const AvcSliceHeader& h) {
    bool idr = h.nalType == 5;
    if (active_.pocType == 0) {
        std::int64_t maxLsb = std::int64_t(1) << active_.log2MaxPocLsb;
        if (idr)
            prevPocMsb_ = prevPocLsb_ = 0;
        std::int64_t lsb = h.pocLsb;
        std::int64_t msb = prevPocMsb_;
        if (lsb < prevPocLsb_ && prevPocLsb_ - lsb >= maxLsb / 2)
            msb += maxLsb;
        else if (lsb > prevPocLsb_ && lsb - prevPocLsb_ > maxLsb / 2)
            msb -= maxLsb;
        std::int64_t top = msb + lsb;
        std::int64_t poc = (!h.fieldPic) ? std::min(top, top + h.deltaPocBottom) : top;
        if (h.nalRefIdc != 0) {
            prevPocMsb_ = msb;
            prevPocLsb_ = lsb;
        }
        return poc;
    }
    // types 1 and 2: display order is decoding order (type 1 streams are read the same way)
    std::int64_t maxFrameNum = std::int64_t(1) << active_.log2MaxFrameNum;
    if (idr)
        frameNumOffset_ = 0;
    else if (prevFrameNum_ > std::int64_t(h.frameNum))
        frameNumOffset_ += maxFrameNum;
    prevFrameNum_ = h.frameNum;
    if (idr)
        return 0;
    std::int64_t poc = 2 * (frameNumOffset_ + h.frameNum);
    return h.nalRefIdc == 0 ? poc - 1 : poc;
}

// The stream's last picture lacks the later slices the others have, or does not decode whole
// after the pictures of its group: the file ends inside it.
bool AvcPictureSource::CutShort(const Unit& last) {
    if (last.lastFirstMb < lastFirstMb_[last.slice.fieldPic ? 1 : 0])
        return true;
    if (tailTooLong_ && last.slice.nalType != 5)
        return false;
    std::vector<std::uint8_t> sets;
    for (const auto* table : {&spsBytes_, &ppsBytes_})
        for (const auto& [id, bytes] : *table)
            sets.insert(sets.end(), bytes.begin(), bytes.end());
    // The group's earlier pictures are read again from the file one at a time as the decoder
    // takes them; the last one is still here.
    const std::size_t earlier = last.slice.nalType != 5 ? tail_.size() : 0;
    std::FILE* f = nullptr;
    if (earlier > 0 && !(f = std::fopen(path_.c_str(), "rb")))
        return false; // the check is left out
    auto readUnit = [&](std::size_t i, std::vector<std::uint8_t>& bytes) {
        if (i == earlier) {
            bytes.assign(last.data.begin(), last.data.end());
            return true;
        }
        const Span& s = tail_[i];
        bytes.resize(s.size);
        return ::fseeko(f, off_t(s.offset), SEEK_SET) == 0 && std::fread(bytes.data(), 1, s.size, f) == s.size;
    };
    const bool whole = LastAvcUnitDecodesWhole(sets, earlier + 1, readUnit);
    if (f)
        std::fclose(f);
    return !whole;
}

bool AvcPictureSource::IsSecondField(const Unit& first, const Unit& next) const {
    return first.hasSlice && next.hasSlice && first.slice.fieldPic && next.slice.fieldPic &&
           first.slice.frameNum == next.slice.frameNum && first.slice.bottomField != next.slice.bottomField &&
           next.slice.nalType != 5;
}

int AvcPictureSource::Next(VideoPicture& picture) {
    while (true) {
        Unit unit;
        bool got = ReadUnit(unit);
        if (damagedField_ || (!got && !end_))
            return -1;
        if (got && !unit.hasSlice) {
            // parameter sets or SEI with no picture after them: keep them with the next one
            if (!end_) {
                unit.data.insert(unit.data.end(), carry_.begin(), carry_.end());
                carry_ = std::move(unit.data);
                continue;
            }
            if (held_) {
                held_->data.insert(held_->data.end(), unit.data.begin(), unit.data.end());
                got = false;
            }
        }
        if (got && unit.hasSlice) {
            if (active_.ok && !reorderFixed_) {
                reorderFixed_ = true;
                reorderFrames_ = active_.bitstreamRestriction && active_.maxNumReorderFrames >= 0
                                     ? active_.maxNumReorderFrames
                                     : (active_.pocType == 2 ? 0 : active_.maxNumRefFrames);
            }
            unit.poc = ComputePoc(unit.slice);
            if (held_ && IsSecondField(*held_, unit)) {
                held_->data.insert(held_->data.end(), unit.data.begin(), unit.data.end());
                held_->poc = std::min(held_->poc, unit.poc);
                held_->slice.fieldPic = false; // the pair is complete
                continue;
            }
        }
        if (!held_) {
            if (!got || !unit.hasSlice) {
                if (end_)
                    return firstPicture_ ? -1 : 0;
                continue;
            }
            held_ = std::move(unit);
            continue;
        }
        // emit the held picture
        Unit out = std::move(*held_);
        held_.reset();
        if (!got && end_ && !firstPicture_ && CutShort(out)) {
            droppedLast_ = true;
            return 0;
        }
        if (out.slice.nalType == 5) {
            tail_.clear();
            tailBytes_ = 0;
            tailTooLong_ = false;
        }
        if (!tailTooLong_) {
            tailBytes_ += out.data.size();
            tailTooLong_ = tailBytes_ > kMaxTailBytes;
            if (tailTooLong_)
                tail_.clear();
            else
                tail_.push_back({out.offset, out.data.size()});
        }
        if (got && unit.hasSlice)
            held_ = std::move(unit);
        if (out.slice.nalType == 5 && !firstPicture_) {
            periodBase_ = periodEnd_;
        }
        if (out.slice.nalType == 5 || firstPicture_) {
            if (firstPicture_)
                periodBase_ = -out.poc;
            else
                periodBase_ -= out.poc;
        }
        picture.data = std::move(out.data);
        picture.displayField = periodBase_ + out.poc;
        picture.decodeField = 2 * decodeFrames_;
        picture.fields = 2;
        picture.intra = out.slice.nalType == 5 || out.intra;
        periodEnd_ = std::max(periodEnd_, picture.displayField + 2);
        ++decodeFrames_;
        firstPicture_ = false;
        return 1;
    }
}

} // namespace oltaric
