// CIndexWriter: header, AppInfoBDMV, Indexes and the optional "IDEX" extension data block.
#include "IndexWriter.h"

#include "DatabaseBuffer.h"
#include "StatusCodes.h"

#include <cstdio>
#include <vector>

namespace oltaric {

std::uint32_t CIndexWriter::Write(std::span<std::uint8_t> buffer) {
    if (!m_pTable)
        return 0;
    bits::BitWriter w(2048);
    w.Text("INDX");
    w.Text("0200");
    std::size_t indexesAt = w.Reserve(4);
    std::size_t extensionAt = w.Reserve(4);
    w.Fill(24);
    WriteAppInfo(w);
    w.Patch(indexesAt, w.Size(), 4);
    WriteIndexes(w);
    if (m_pTable->ExtensionFlag == 1) {
        w.Patch(extensionAt, w.Size(), 4);
        WriteExtensionData(w);
    }
    std::uint32_t length = CopyToBuffer(w, buffer);
    if (length && m_pTable->ExtensionFlag == 1)
        PostStatus(kIndexExtensionAdded);
    return length;
}

std::size_t CIndexWriter::WriteAppInfo(bits::BitWriter& w) {
    std::size_t start = w.Size();
    w.U32(34);
    w.U8(0); // reserved, initial output mode, stereoscopic content flag
    w.U8(0); // video format, frame rate
    w.Text("PYRRHENWORKSHOP", 32);
    return w.Size() - start;
}

std::size_t CIndexWriter::WriteFirstPlayback(bits::BitWriter& w) {
    const IndexTable& t = *m_pTable;
    std::size_t start = w.Size();
    w.U8(std::uint8_t(t.FirstPlayObjectType << 6));
    w.Fill(3);
    if (t.FirstPlayObjectType == 1) {
        w.U8(std::uint8_t(t.FirstPlayPlaybackType << 6));
        w.U8(0);
        w.U16(t.FirstPlayMovieObjectId);
        w.Fill(4);
    } else if (t.FirstPlayObjectType == 2) {
        w.U8(0x40);
        w.Fill(7);
    }
    return w.Size() - start;
}

std::size_t CIndexWriter::WriteTopMenu(bits::BitWriter& w) {
    const IndexTable& t = *m_pTable;
    std::size_t start = w.Size();
    w.U8(std::uint8_t(t.TopMenuObjectType << 6));
    w.Fill(3);
    if (t.TopMenuObjectType == 1) {
        w.U8(0x40); // interactive
        w.U8(0);
        w.U8(0);
        w.U8(t.TopMenuMovieObjectId);
        w.Fill(4);
    } else if (t.TopMenuObjectType == 2) {
        w.U8(0xC0);
        w.Fill(7);
    }
    return w.Size() - start;
}

std::size_t CIndexWriter::WriteIndexes(bits::BitWriter& w) {
    const IndexTable& t = *m_pTable;
    std::size_t start = w.Size();
    std::size_t lengthAt = w.Reserve(4);
    WriteFirstPlayback(w);
    WriteTopMenu(w);
    int n = std::min<int>(t.TitleCount, 100);
    w.U16(std::uint16_t(n));
    for (int j = 0; j < n; ++j) {
        w.U8(std::uint8_t((t.TitleObjectType[j] << 6) + ((t.TitleAccessType[j] & 3) << 4)));
        w.Fill(3);
        if (t.TitleObjectType[j] == 1) {
            w.U8(std::uint8_t(t.TitlePlaybackType[j] << 6));
            w.U8(0);
            w.U16(t.TitleMovieObjectId[j]);
            w.Fill(4);
        } else if (t.TitleObjectType[j] == 2) {
            w.U8(0x40); // BD-J playback type: interactive
            w.Fill(7);
        }
    }
    w.PatchLengthFollowing(lengthAt, 4);
    return w.Size() - start;
}

std::size_t CIndexWriter::WriteExtensionData(bits::BitWriter& w) {
    int n = std::min<int>(m_pTable->TitleCount, 100);
    std::size_t start = w.Size();
    w.U32(392u + 10u * std::uint32_t(n));
    w.U32(24); // data_block_start_address
    w.Fill(3);
    w.U8(1);   // number_of_ext_data_entries
    w.U16(0x1000);
    w.U16(0x0100);
    w.U32(24);
    w.U32(372u + 10u * std::uint32_t(n));
    // the 354-byte "IDEX" template
    std::size_t tpl = w.Size();
    w.Fill(354);
    auto put = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        w.PatchBytes(tpl + at, std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
    };
    auto text = [&](std::size_t at, const char* s) {
        std::vector<std::uint8_t> bytes(s, s + std::char_traits<char>::length(s));
        w.PatchBytes(tpl + at, bytes);
    };
    text(0, "IDEX");
    put(10, {0x01, 0x62});
    put(42, {0x01, 0x36, 0x10, 0x13});
    put(47, {0x01});
    text(48, "NV 4.9.7.2");
    put(81, {0x06, 0xFF, 0xFF, 0x42, 0x20, 0x07, 0x08, 0x08});
    text(90, "TS");
    put(93, {0x90, 0x0A});
    text(95, "NV 4.9.7.2");
    w.U32(14u + 10u * std::uint32_t(n));
    w.Fill(3);
    w.U8(2);
    w.Fill(5);
    w.U8(2);
    w.U32(std::uint32_t(n));
    char digits[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%05d", i);
        w.Text(digits, 5);
        w.U8(0x01);
        w.U8(0x00);
        w.U8(0x00);
        w.U16(std::uint16_t(i));
    }
    return w.Size() - start;
}

} // namespace oltaric
