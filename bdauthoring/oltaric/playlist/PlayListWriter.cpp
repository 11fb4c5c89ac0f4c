// CPlayListWriter: header, AppInfoPlayList, PlayList (play items with their STN tables, sub
// paths) and PlayListMark, big-endian, lengths reserved and patched.
#include "PlayListWriter.h"

#include "ClipInfoReader.h"
#include "DatabaseBuffer.h"
#include "JobReferences.h"
#include "StatusReasons.h"

#include <cstdio>
#include <memory>

namespace oltaric {

namespace {

// Byte and bit of each of the 28 user-operation flags in the 64-bit UO mask table.
constexpr struct {
    std::uint8_t byte, bit;
} kUoBits[28] = {
    {0, 0x20}, {0, 0x10}, {0, 0x08}, {0, 0x04}, {0, 0x01}, {1, 0x80}, {1, 0x20}, {1, 0x10}, {1, 0x08}, {1, 0x04},
    {1, 0x02}, {1, 0x01}, {2, 0x80}, {2, 0x40}, {2, 0x20}, {2, 0x10}, {2, 0x08}, {2, 0x04}, {2, 0x01}, {3, 0x80},
    {3, 0x40}, {3, 0x20}, {3, 0x10}, {3, 0x08}, {3, 0x04}, {3, 0x02}, {3, 0x01}, {4, 0x40},
};

void PutClipName(bits::BitWriter& w, int clip) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d", clip % 100000);
    w.Text(name, 5);
    w.Text("M2TS", 4);
}

void PutLanguage(bits::BitWriter& w, std::uint32_t code) { w.U24(code & 0xFFFFFF); }

std::string MissingClipReason(int clip, const char* what, int index) {
    char text[160];
    std::snprintf(text, sizeof text, "clip information BDMV/CLIPINF/%05d.clpi of %s %d cannot be read (its title made no clip)",
                  clip % 100000, what, index + 1);
    return text;
}

} // namespace

void CPlayListWriter::WriteUoMask(bits::BitWriter& w, const std::uint8_t* flags) {
    std::uint8_t mask[8] = {};
    for (int i = 0; i < 28; ++i)
        if (flags[i])
            mask[kUoBits[i].byte] |= kUoBits[i].bit;
    w.Bytes(mask, 8);
}

std::uint32_t CPlayListWriter::Write(std::span<std::uint8_t> buffer, const std::string& outputFolder) {
    if (!m_pPlayList || !m_pMarks)
        return 0;
    folder_ = outputFolder;
    bits::BitWriter w(4096);
    w.Text("MPLS", 4);
    w.Text("0100", 4);
    std::size_t playListAt = w.Reserve(4);
    std::size_t markAt = w.Reserve(4);
    w.U32(0); // ExtensionData_start_address
    w.Fill(20);
    WriteAppInfo(w);
    w.Patch(playListAt, w.Size(), 4);
    if (!WritePlayList(w))
        return 0;
    w.Patch(markAt, w.Size(), 4);
    WritePlayListMarks(w);
    return CopyToBuffer(w, buffer);
}

void CPlayListWriter::WriteAppInfo(bits::BitWriter& w) {
    const AuthoringPlayList& p = *m_pPlayList;
    std::size_t lengthAt = w.Reserve(4);
    w.U8(0);
    w.U8(p.PlayList_Playback_Type);
    // Random (2) and shuffle (3) playlists carry a playback count here; the record has none, so
    // every item is played once.
    w.U16(p.PlayList_Playback_Type == 2 || p.PlayList_Playback_Type == 3 ? p.PlayItem_Count : 0);
    WriteUoMask(w, p.PlayList_UO_Flags);
    w.U8(std::uint8_t((p.PlayList_Random_Access_Flag ? 0x80 : 0) | (p.Audio_Mix_App_Flag ? 0x40 : 0) |
                      (p.Lossless_May_Bypass_Mixer_Flag ? 0x20 : 0)));
    w.U8(0);
    w.PatchLengthFollowing(lengthAt, 4);
}

bool CPlayListWriter::WritePlayList(bits::BitWriter& w) {
    const AuthoringPlayList& p = *m_pPlayList;
    int items = std::min<int>(p.PlayItem_Count, kMaxPlayItems);
    int subs = std::min<int>(p.SubPath_Count, kMaxSubPaths);
    std::size_t lengthAt = w.Reserve(4);
    w.U16(0);
    w.U16(std::uint16_t(items));
    w.U16(std::uint16_t(subs));

    // Every sub path's clip is read first: the play items merge its streams and give it its times.
    subPaths_.assign(std::size_t(subs), SubPathState{});
    for (int j = 0; j < subs; ++j) {
        SubPathState& s = subPaths_[std::size_t(j)];
        if (!ReadClipInfo(p.SubPath[j].SubPath_Link_Title_No, folder_, s.clip)) {
            PushStatusReason(kClipInfoNotFound, MissingClipReason(p.SubPath[j].SubPath_Link_Title_No, "sub path", j));
            PostStatus(kClipInfoNotFound);
            return false;
        }
        s.inTime = s.clip.PresentationStartTime;
        s.outTime = s.clip.PresentationEndTime;
    }
    for (int i = 0; i < items; ++i)
        if (!WritePlayItem(w, i))
            return false;
    for (int j = 0; j < subs; ++j)
        WriteSubPath(w, j);
    subPaths_.clear();
    w.PatchLengthFollowing(lengthAt, 4);
    return true;
}

bool CPlayListWriter::WritePlayItem(bits::BitWriter& w, int i) {
    const AuthoringPlayItem& item = m_pPlayList->PlayItem[i];
    auto clip = std::make_unique<ClipInfoRecord>();
    if (!ReadClipInfo(item.PlayItem_Link_Title_No, folder_, *clip)) {
        PushStatusReason(kClipInfoNotFound, MissingClipReason(item.PlayItem_Link_Title_No, "play item", i));
        PostStatus(kClipInfoNotFound);
        return false;
    }
    std::size_t lengthAt = w.Reserve(2);
    PutClipName(w, item.PlayItem_Link_Title_No);
    w.U8(0);
    w.U8(EffectiveConnectionCondition(item.Connection_Condition) & 0x0F);
    w.U8(0); // ref_to_STC_id
    w.U32(clip->PresentationStartTime);
    w.U32(clip->PresentationEndTime);

    // Streams of the sub paths that play with this item follow the item's own of each kind.
    for (std::size_t j = 0; j < subPaths_.size(); ++j) {
        const AuthoringSubPath& sp = m_pPlayList->SubPath[j];
        if (sp.Sync_PlayItem_ID != i)
            continue;
        SubPathState& s = subPaths_[j];
        const struct {
            int first;
            std::uint8_t ClipInfoRecord::*count;
        } kinds[] = {{kSlotAudio, &ClipInfoRecord::AudioCount},
                     {kSlotPg, &ClipInfoRecord::PgCount},
                     {kSlotIg, &ClipInfoRecord::IgCount},
                     {kSlotTextSt, &ClipInfoRecord::TextStCount}};
        for (const auto& k : kinds) {
            if (s.clip.*k.count == 0 || clip.get()->*k.count >= 32)
                continue;
            ClipStreamSlot slot = s.clip.StreamSlot[k.first];
            slot.StreamEntryType = sp.SubPath_Type == 7 ? 3 : 2;
            slot.SubPathRef = std::uint8_t(j);
            slot.SubClipRef = 0;
            clip->StreamSlot[k.first + clip.get()->*k.count] = slot;
            ++(clip.get()->*k.count);
            ++clip->StreamTotal;
        }
        s.inTime = clip->PresentationStartTime;
        s.outTime = clip->PresentationEndTime;
    }

    WriteUoMask(w, item.PlayItem_UO_Flags);
    w.U8(item.PlayItem_Random_Access_Flag == 1 ? 0x80 : 0);
    w.U8(item.Still_Mode);
    w.U16(item.Still_Mode == 1 ? item.Still_Time : 0);
    WriteStnTable(w, *clip);
    w.PatchLengthFollowing(lengthAt, 2);
    return true;
}

void CPlayListWriter::WriteStnTable(bits::BitWriter& w, const ClipInfoRecord& c) {
    std::size_t lengthAt = w.Reserve(2);
    auto cap = [](std::uint8_t n) { return std::uint8_t(std::min<int>(n, 32)); };
    std::uint8_t video = c.VideoCount ? 1 : 0;
    std::uint8_t audio = cap(c.AudioCount), pg = cap(c.PgCount), text = cap(c.TextStCount), ig = cap(c.IgCount);
    std::uint8_t secAudio = cap(c.SpareGroup1Count), secVideo = cap(c.SpareGroup2Count);
    w.U16(0);
    w.U8(video);
    w.U8(audio);
    w.U8(std::uint8_t(pg + text));
    w.U8(ig);
    w.U8(secAudio);
    w.U8(secVideo);
    w.Fill(6);
    auto entry = [&](const ClipStreamSlot& s) {
        WriteStreamEntry(w, s);
        WriteStreamAttributes(w, s);
    };
    if (video)
        entry(c.StreamSlot[kSlotVideo]);
    for (int i = 0; i < audio; ++i)
        entry(c.StreamSlot[kSlotAudio + i]);
    for (int i = 0; i < pg; ++i)
        entry(c.StreamSlot[kSlotPg + i]);
    for (int i = 0; i < text; ++i)
        entry(c.StreamSlot[kSlotTextSt + i]);
    for (int i = 0; i < ig; ++i)
        entry(c.StreamSlot[kSlotIg + i]);
    for (int i = 0; i < secAudio; ++i) {
        entry(c.StreamSlot[kSlotSpare1 + i]);
        w.Fill(2);
    }
    for (int i = 0; i < secVideo; ++i) {
        entry(c.StreamSlot[kSlotSpare2 + i]);
        w.Fill(4);
    }
    w.PatchLengthFollowing(lengthAt, 2);
}

void CPlayListWriter::WriteStreamEntry(bits::BitWriter& w, const ClipStreamSlot& s) {
    switch (s.StreamEntryType) {
    case 1:
        w.U8(9);
        w.U8(1);
        w.U16(s.Pid);
        w.Fill(6);
        break;
    case 2:
        w.U8(9);
        w.U8(2);
        w.U8(s.SubPathRef);
        w.U8(s.SubClipRef);
        w.U16(s.Pid);
        w.Fill(4);
        break;
    case 3:
        w.U8(9);
        w.U8(3);
        w.U8(s.SubPathRef);
        w.U16(s.Pid);
        w.Fill(5);
        break;
    default:
        w.U8(1);
        w.U8(s.StreamEntryType);
        break;
    }
}

void CPlayListWriter::WriteStreamAttributes(bits::BitWriter& w, const ClipStreamSlot& s) {
    std::uint8_t t = s.CodingType;
    if (IsVideoStreamType(t)) {
        w.U8(5);
        w.U8(t);
        w.U8(std::uint8_t(s.VideoFormat << 4 | (s.FrameRate & 0x0F)));
        w.Fill(3);
    } else if (IsAudioStreamType(t)) {
        w.U8(5);
        w.U8(t);
        w.U8(std::uint8_t(s.AudioPresentationType << 4 | (s.SamplingFrequency & 0x0F)));
        PutLanguage(w, s.AudioLanguage);
    } else if (t == 0x90 || t == 0x91) {
        w.U8(5);
        w.U8(t);
        PutLanguage(w, t == 0x90 ? s.PgLanguage : s.IgLanguage);
        w.U8(0);
    } else if (t == 0x92) {
        w.U8(5);
        w.U8(t);
        w.U8(s.TextCharacterCode);
        PutLanguage(w, s.TextLanguage);
    } else {
        w.U8(1);
        w.U8(t);
    }
}

void CPlayListWriter::WriteSubPath(bits::BitWriter& w, int j) {
    const AuthoringSubPath& sp = m_pPlayList->SubPath[j];
    const SubPathState& s = subPaths_[std::size_t(j)];
    std::size_t lengthAt = w.Reserve(4);
    w.U8(0);
    w.U8(sp.SubPath_Type);
    w.U8(0);
    w.U8(sp.Is_Repeat_SubPath & 1);
    w.U8(0);
    w.U8(1); // number_of_SubPlayItems
    std::size_t itemAt = w.Reserve(2);
    PutClipName(w, sp.SubPath_Link_Title_No);
    w.Fill(3);
    w.U8(0x02); // SP_connection_condition 2, is_multi_Clip_entries 0
    w.U8(0);    // ref_to_STC_id
    w.U32(s.inTime);
    w.U32(s.outTime);
    w.U16(sp.Sync_PlayItem_ID);
    w.U32(0); // sync_start_PTS_of_PlayItem
    w.PatchLengthFollowing(itemAt, 2);
    w.PatchLengthFollowing(lengthAt, 4);
}

void CPlayListWriter::WritePlayListMarks(bits::BitWriter& w) {
    const PlayListMarkList& m = *m_pMarks;
    int count = std::min<int>(m.MarkCount, kMaxPlayListMarks);
    std::size_t lengthAt = w.Reserve(4);
    w.U16(std::uint16_t(count));
    for (int k = 0; k < count; ++k) {
        w.U8(0);
        w.U8(m.MarkType[k]);
        w.U16(m.MarkPlayItemId[k]);
        w.U32(m.MarkTimeStamp[k]);
        w.U16(m.MarkEntryEsPid);
        w.U32(m.MarkDuration);
    }
    w.PatchLengthFollowing(lengthAt, 4);
}

} // namespace oltaric
