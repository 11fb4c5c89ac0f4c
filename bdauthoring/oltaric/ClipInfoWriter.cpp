// CClipInfoWriter: header, ClipInfo, SequenceInfo, ProgramInfo and CPI with the EP map, back to
// back; every block's length field is its size minus 4.
#include "ClipInfoWriter.h"

#include "DatabaseBuffer.h"

#include <cstdio>

namespace oltaric {

void CClipInfoWriter::SetEntryPoints(const EntryPointBuffers& ep) {
    m_EntryCount = std::min(ep.EntryCount, MAX_EP_FINE);
    m_CoarseCount = std::uint16_t(std::min<std::uint32_t>(ep.CoarseCount, MAX_EP_COARSE));
    m_pCoarseFineRef = ep.CoarseFineRef.data();
    m_pFinePts = ep.FinePts.data();
    m_pCoarsePts = ep.CoarsePts.data();
    m_pFineSpn = ep.FineSpn.data();
    m_pCoarseSpn = ep.CoarseSpn.data();
    m_pFineIEnd = ep.FineIEnd.data();
}

std::uint32_t CClipInfoWriter::Write(std::span<std::uint8_t> buffer) {
    if (!m_pRecord)
        return 0;
    if (m_EntryCount > 0 && (!m_pCoarseFineRef || !m_pFinePts || !m_pCoarsePts || !m_pFineSpn || !m_pCoarseSpn ||
                             !m_pFineIEnd))
        return 0;
    bits::BitWriter w(4096 + std::size_t(m_CoarseCount) * 8 + std::size_t(m_EntryCount) * 4);
    w.Text("HDMV");
    w.Text("0200");
    std::size_t seqAt = w.Reserve(4);
    std::size_t progAt = w.Reserve(4);
    std::size_t cpiAt = w.Reserve(4);
    w.U32(0); // ClipMark_start_address
    w.U32(0); // ExtensionData_start_address
    w.Fill(12);
    WriteClipInfo(w);
    w.Patch(seqAt, w.Size(), 4);
    WriteSequenceInfo(w);
    w.Patch(progAt, w.Size(), 4);
    WriteProgramInfo(w);
    w.Patch(cpiAt, w.Size(), 4);
    WriteCpi(w);
    return CopyToBuffer(w, buffer);
}

std::size_t CClipInfoWriter::WriteClipInfo(bits::BitWriter& w) {
    const ClipInfoRecord& r = *m_pRecord;
    std::size_t start = w.Size();
    std::size_t lengthAt = w.Reserve(4);
    w.U16(0);
    w.U8(1); // Clip_stream_type
    w.U8(r.ApplicationType);
    w.U32(0); // reserved, is_ATC_delta
    w.U32(r.TsRecordingRate);
    w.U32(r.SourcePacketCount);
    w.Fill(128);
    // TS_type_info_block
    w.U16(0x001E);
    w.U8(0x80);
    w.Text("HDMV");
    w.Fill(25);
    if (r.ApplicationType == 6) {
        w.U8(0);
        w.U8(r.FontCount);
        char name[16];
        for (int i = 0; i < r.FontCount; ++i) {
            std::snprintf(name, sizeof name, "%05d", i);
            w.Text(name, 5);
            w.U8(0);
        }
    }
    w.PatchLengthFollowing(lengthAt, 4);
    return w.Size() - start;
}

std::size_t CClipInfoWriter::WriteSequenceInfo(bits::BitWriter& w) {
    const ClipInfoRecord& r = *m_pRecord;
    bool halve = (r.ApplicationType >= 1 && r.ApplicationType <= 5) || r.ApplicationType == 7;
    std::size_t start = w.Size();
    w.U32(22);
    w.U8(0);
    w.U8(1);  // number_of_ATC_sequences
    w.U32(0); // SPN_ATC_start
    w.U8(1);  // number_of_STC_sequences
    w.U8(0);  // offset_STC_id
    w.U16(r.PcrPid ? r.PcrPid : 0x1001);
    w.U32(0); // SPN_STC_start
    w.U32(halve ? r.PresentationStartTime / 2 : r.PresentationStartTime);
    w.U32(halve ? r.PresentationEndTime / 2 : r.PresentationEndTime);
    return w.Size() - start;
}

namespace {

void PutLanguage(bits::BitWriter& w, std::uint32_t code) {
    w.U8(std::uint8_t(code >> 16));
    w.U8(std::uint8_t(code >> 8));
    w.U8(std::uint8_t(code));
}

void PutStreamEntry(bits::BitWriter& w, const ClipStreamSlot& s) {
    w.U16(s.Pid);
    std::uint8_t t = s.CodingType;
    bool video = IsVideoStreamType(t);
    bool audio = IsAudioStreamType(t);
    if (!video && !audio && t != 0x90 && t != 0x91 && t != 0x92) {
        w.U8(1);
        w.U8(t);
        return;
    }
    w.U8(21);
    std::size_t body = w.Size();
    w.U8(t);
    if (video) {
        w.U8(std::uint8_t(s.VideoFormat << 4 | (s.FrameRate & 0x0F)));
        w.U8(std::uint8_t(s.AspectRatio << 4 | (s.CcFlag & 1) << 1));
    } else if (audio) {
        w.U8(std::uint8_t(s.AudioPresentationType << 4 | (s.SamplingFrequency & 0x0F)));
        PutLanguage(w, s.AudioLanguage);
    } else if (t == 0x90) {
        PutLanguage(w, s.PgLanguage);
    } else if (t == 0x91) {
        PutLanguage(w, s.IgLanguage);
    } else {
        w.U8(s.TextCharacterCode);
        PutLanguage(w, s.TextLanguage);
    }
    w.Fill(21 - (w.Size() - body));
}

} // namespace

std::size_t CClipInfoWriter::WriteProgramInfo(bits::BitWriter& w) {
    const ClipInfoRecord& r = *m_pRecord;
    std::size_t start = w.Size();
    std::size_t lengthAt = w.Reserve(4);
    w.U8(0);
    w.U8(1);  // number_of_program_sequences
    w.U32(0); // SPN_program_sequence_start
    w.U16(r.ProgramMapPid ? r.ProgramMapPid : 0x0100);
    w.U8(r.StreamTotal);
    w.U8(0);
    if (r.VideoCount > 0)
        PutStreamEntry(w, r.StreamSlot[kSlotVideo]);
    const struct {
        int first;
        std::uint8_t count;
    } groups[] = {{kSlotAudio, r.AudioCount},       {kSlotPg, r.PgCount},
                  {kSlotIg, r.IgCount},             {kSlotSpare1, r.SpareGroup1Count},
                  {kSlotSpare2, r.SpareGroup2Count}, {kSlotTextSt, r.TextStCount}};
    for (const auto& g : groups)
        for (int i = 0; i < g.count && i < 32; ++i)
            PutStreamEntry(w, r.StreamSlot[g.first + i]);
    w.PatchLengthFollowing(lengthAt, 4);
    return w.Size() - start;
}

std::size_t CClipInfoWriter::WriteCpi(bits::BitWriter& w) {
    std::size_t start = w.Size();
    std::size_t lengthAt = w.Reserve(4);
    if (m_EntryCount == 0)
        return 4;
    w.U8(0);
    w.PutZeros(4);
    w.PutBits(1, 4); // CPI_type EP_map
    WriteEpMap(w);
    w.PatchLengthFollowing(lengthAt, 4);
    return w.Size() - start;
}

void CClipInfoWriter::WriteEpMap(bits::BitWriter& w) {
    const ClipInfoRecord& r = *m_pRecord;
    std::uint16_t pid = r.EpStreamType == 3 ? r.StreamSlot[kSlotAudio].Pid : r.StreamSlot[kSlotVideo].Pid;
    w.U8(0);
    w.U8(1); // number_of_stream_PID_entries
    w.U16(pid);
    w.PutZeros(10);
    w.PutBits(r.EpStreamType & 0x0F, 4);
    w.PutBits(m_CoarseCount, 16);
    w.PutBits(m_EntryCount, 18);
    w.U32(14); // EP_map_for_one_stream_PID_start_address
    WriteEpEntries(w);
}

void CClipInfoWriter::WriteEpEntries(bits::BitWriter& w) {
    w.U32(4 + 8u * m_CoarseCount); // EP_fine_table_start_address
    for (std::uint32_t i = 0; i < m_CoarseCount; ++i) {
        w.PutBits(m_pCoarseFineRef[i], 18);
        w.PutBits(m_pCoarsePts[i], 14);
        w.U32(m_pCoarseSpn[i]);
    }
    for (std::uint32_t j = 0; j < m_EntryCount; ++j) {
        w.PutBit(0);
        w.PutBits(m_pFineIEnd[j] & 7u, 3);
        w.PutBits(m_pFinePts[j], 11);
        w.PutBits(m_pFineSpn[j], 17);
    }
}

} // namespace oltaric
