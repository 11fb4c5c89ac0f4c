// Clip information read-back: SequenceInfo for the presentation times, ProgramInfo for the streams.
#include "ClipInfoReader.h"

#include "bits/BitReader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace oltaric {

std::string ClipInfoPath(const std::string& folder, int clipNumber) {
    char name[40];
    std::snprintf(name, sizeof name, "/BDMV/CLIPINF/%05d.clpi", clipNumber);
    return folder + name;
}

namespace {

std::uint32_t Language(bits::BitReader& r) { return r.U24(); }

} // namespace

bool ParseClipInfo(std::span<const std::uint8_t> bytes, ClipInfoRecord& rec) {
    bits::BitReader r(bytes);
    if (r.Text(4) != "HDMV")
        return false;
    r.Skip(4); // version
    std::uint32_t seqAt = r.U32();
    std::uint32_t progAt = r.U32();
    if (!r.ok() || seqAt >= bytes.size() || progAt >= bytes.size())
        return false;

    r.Seek(seqAt);
    r.Skip(5);
    unsigned atcCount = r.U8();
    for (unsigned a = 0; a < atcCount && r.ok(); ++a) {
        r.Skip(4);
        unsigned stcCount = r.U8();
        r.Skip(1);
        for (unsigned s = 0; s < stcCount && r.ok(); ++s) {
            r.Skip(2 + 4);
            rec.PresentationStartTime = r.U32();
            rec.PresentationEndTime = r.U32();
        }
    }

    r.Seek(progAt);
    r.Skip(5);
    unsigned programs = r.U8();
    rec.VideoCount = rec.AudioCount = rec.PgCount = rec.IgCount = 0;
    rec.SpareGroup1Count = rec.SpareGroup2Count = rec.TextStCount = 0;
    rec.StreamTotal = 0;
    for (unsigned p = 0; p < programs && r.ok(); ++p) {
        r.Skip(4 + 2);
        unsigned streams = r.U8();
        rec.StreamTotal = std::uint8_t(streams);
        r.Skip(1);
        for (unsigned i = 0; i < streams && r.ok(); ++i) {
            std::uint16_t pid = r.U16();
            std::uint8_t length = r.U8();
            std::size_t body = r.Position();
            std::uint8_t type = r.U8();
            ClipStreamSlot* slot = nullptr;
            auto take = [&](int first, std::uint8_t& count) {
                if (count < 32)
                    slot = &rec.StreamSlot[first + count++];
            };
            if (IsVideoStreamType(type)) {
                if (rec.VideoCount < 1)
                    take(kSlotVideo, rec.VideoCount);
                std::uint8_t a = r.U8(), b = r.U8();
                if (slot) {
                    slot->VideoFormat = a >> 4;
                    slot->FrameRate = a & 0x0F;
                    slot->AspectRatio = b >> 4;
                    slot->CcFlag = (b >> 1) & 1;
                }
            } else if (IsAudioStreamType(type)) {
                take(kSlotAudio, rec.AudioCount);
                std::uint8_t a = r.U8();
                std::uint32_t lang = Language(r);
                if (slot) {
                    slot->AudioPresentationType = a >> 4;
                    slot->SamplingFrequency = a & 0x0F;
                    slot->AudioLanguage = lang;
                }
            } else if (type == 0x90) {
                take(kSlotPg, rec.PgCount);
                std::uint32_t lang = Language(r);
                if (slot)
                    slot->PgLanguage = lang;
            } else if (type == 0x91) {
                take(kSlotIg, rec.IgCount);
                std::uint32_t lang = Language(r);
                if (slot)
                    slot->IgLanguage = lang;
            } else if (type == 0x92) {
                take(kSlotTextSt, rec.TextStCount);
                std::uint8_t code = r.U8();
                std::uint32_t lang = Language(r);
                if (slot) {
                    slot->TextCharacterCode = code;
                    slot->TextLanguage = lang;
                }
            }
            if (slot) {
                slot->StreamEntryType = 1;
                slot->SubPathRef = 0;
                slot->SubClipRef = 0;
                slot->Pid = pid;
                slot->CodingType = type;
            }
            // Every StreamCodingInfo is skipped by its own length, whatever its kind.
            r.Seek(body + length);
        }
    }
    return r.ok();
}

bool ReadClipInfo(int clipNumber, const std::string& folder, ClipInfoRecord& record) {
    std::ifstream in(ClipInfoPath(folder, clipNumber), std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseClipInfo(bytes, record);
}

} // namespace oltaric
