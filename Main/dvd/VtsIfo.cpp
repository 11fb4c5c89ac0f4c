// Reading a video title set information file: the title set attributes, the program chain table
// and the chapter (title part) table. Every field goes through a bounds-checked reader.
#include "dvd/VtsIfo.h"

#include "bits/BitReader.h"

namespace dvd {
namespace {

constexpr std::uint64_t kSector = 2048;
constexpr std::size_t kChainHeaderSize = 0xEC;
constexpr std::size_t kCellSize = 24;

unsigned Bcd(std::uint8_t v) { return (v >> 4) * 10u + (v & 15u); }

// A reader positioned at `offset` of the file, or a failed one when the offset lies outside.
bits::BitReader At(std::span<const std::uint8_t> file, std::uint64_t offset) {
    bits::BitReader r(file);
    if (offset > file.size()) {
        r.Fail();
        return r;
    }
    r.Seek(std::size_t(offset));
    return r;
}

bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

bool ReadChain(std::span<const std::uint8_t> file, std::uint64_t g, IfoProgramChain& pgc, std::string& error) {
    if (g > file.size() || file.size() - g < kChainHeaderSize)
        return Fail(error, "program chain outside the file");
    bits::BitReader r = At(file, g + 2);
    pgc.programs = r.U8();
    pgc.cells = r.U8();
    for (auto& b : pgc.playbackTime)
        b = r.U8();
    r.Skip(4); // prohibited user operations
    for (auto& a : pgc.audioControl)
        a = r.U16();
    for (auto& s : pgc.subpictureControl)
        s = r.U32();
    r.Seek(std::size_t(g + 0xA4));
    for (auto& c : pgc.palette)
        c = r.U32();
    r.Seek(std::size_t(g + 0xE6));
    std::uint16_t mapOffset = r.U16();
    std::uint16_t cellOffset = r.U16();
    if (!r.ok())
        return Fail(error, "program chain outside the file");
    if (pgc.programs > kMaxPrograms)
        return Fail(error, "too many programs in a program chain");
    if (pgc.programs > pgc.cells)
        return Fail(error, "more programs than cells in a program chain");

    if (pgc.programs > 0) {
        if (mapOffset == 0)
            return Fail(error, "program chain without a program map");
        bits::BitReader m = At(file, g + mapOffset);
        for (unsigned k = 0; k < pgc.programs; ++k) {
            std::uint8_t cell = m.U8();
            if (m.ok() && (cell == 0 || cell > pgc.cells))
                return Fail(error, "program entry cell outside the program chain");
            pgc.programMap.push_back(cell);
        }
        if (!m.ok())
            return Fail(error, "program map outside the file");
    }
    if (pgc.cells > 0) {
        if (cellOffset == 0)
            return Fail(error, "program chain without a cell table");
        for (unsigned c = 0; c < pgc.cells; ++c) {
            bits::BitReader cr = At(file, g + cellOffset + std::uint64_t(c) * kCellSize);
            IfoCell cell;
            cell.category = cr.U8();
            cr.Skip(7);
            cell.firstSector = cr.U32();
            cr.Skip(8);
            cell.lastSector = cr.U32();
            if (!cr.ok())
                return Fail(error, "cell table outside the file");
            pgc.cellTable.push_back(cell);
        }
    }
    return true;
}

bool ReadChainTable(std::span<const std::uint8_t> file, std::uint64_t p, VtsIfo& out, std::string& error) {
    bits::BitReader r = At(file, p);
    unsigned n = r.U16();
    if (!r.ok())
        return Fail(error, "program chain table outside the file");
    for (unsigned i = 0; i < n; ++i) {
        bits::BitReader e = At(file, p + 12 + 8ull * i);
        std::uint32_t offset = e.U32();
        if (!e.ok())
            return Fail(error, "program chain table outside the file");
        IfoProgramChain pgc;
        if (!ReadChain(file, p + offset, pgc, error))
            return false;
        out.chains.push_back(std::move(pgc));
    }
    return true;
}

bool ReadChapterTable(std::span<const std::uint8_t> file, std::uint64_t t, VtsIfo& out, std::string& error) {
    bits::BitReader r = At(file, t);
    unsigned m = r.U16();
    r.Skip(2);
    std::uint32_t lastByte = r.U32();
    if (!r.ok())
        return Fail(error, "chapter table outside the file");
    if (m > kMaxTitles)
        return Fail(error, "too many titles");
    // The table ends at its last byte (inclusive); it must lie in the file.
    std::uint64_t tableEnd = std::uint64_t(lastByte) + 1;
    if (t + tableEnd > file.size())
        return Fail(error, "chapter table runs past the end of the file");
    std::vector<std::uint32_t> offsets(m);
    for (auto& o : offsets)
        o = r.U32();
    if (!r.ok())
        return Fail(error, "chapter table outside the file");
    const std::uint64_t firstList = 8 + 4ull * m;
    for (unsigned k = 0; k < m; ++k) {
        if (offsets[k] < firstList || offsets[k] > tableEnd)
            return Fail(error, "chapter list outside the chapter table");
        if (k > 0 && offsets[k] < offsets[k - 1])
            return Fail(error, "chapter lists out of order");
    }
    for (unsigned k = 0; k < m; ++k) {
        std::uint64_t end = k + 1 < m ? offsets[k + 1] : tableEnd;
        std::vector<IfoChapter> chapters;
        for (std::uint64_t o = offsets[k]; o + 4 <= end; o += 4) {
            bits::BitReader c = At(file, t + o);
            IfoChapter ch;
            ch.chain = c.U16();
            ch.program = c.U16();
            if (!c.ok())
                return Fail(error, "chapter entry outside the file");
            if (ch.chain == 0 || ch.chain > out.chains.size())
                return Fail(error, "chapter names a program chain that does not exist");
            if (ch.program == 0 || ch.program > out.chains[ch.chain - 1].programs)
                return Fail(error, "chapter names a program that does not exist");
            chapters.push_back(ch);
        }
        out.titles.push_back(std::move(chapters));
    }
    return true;
}

} // namespace

std::int32_t IfoProgramChain::Seconds() const {
    return std::int32_t(Bcd(playbackTime[0]) * 3600 + Bcd(playbackTime[1]) * 60 + Bcd(playbackTime[2]));
}

std::int64_t IfoProgramChain::Milliseconds() const {
    std::int64_t ms = std::int64_t(Seconds()) * 1000;
    unsigned frames = Bcd(playbackTime[3] & 0x3F);
    switch (playbackTime[3] >> 6) {
    case 1: ms += frames * 1000 / 25; break;
    case 3: ms += std::int64_t(frames) * 1001 / 30; break;
    default: break;
    }
    return ms;
}

bool ParseVtsIfo(std::span<const std::uint8_t> file, VtsIfo& out, std::string& error) {
    out = VtsIfo{};
    bits::BitReader r(file);
    if (r.Text(12) != "DVDVIDEO-VTS")
        return Fail(error, "not a video title set information file");
    r.Seek(0xC8);
    std::uint32_t chapterSector = r.U32();
    std::uint32_t chainSector = r.U32();
    r.Seek(0x200);
    out.videoAttributes = r.U16();
    unsigned audioCount = r.U16();
    if (!r.ok())
        return Fail(error, "file too short");
    if (audioCount > kMaxAudioStreams)
        return Fail(error, "too many audio streams");
    for (unsigned i = 0; i < audioCount; ++i) {
        auto b = r.Bytes(8);
        IfoAudioAttributes a;
        std::copy(b.begin(), b.end(), a.bytes.begin());
        out.audio.push_back(a);
    }
    r.Seek(0x254);
    unsigned subCount = r.U16();
    if (!r.ok())
        return Fail(error, "file too short");
    if (subCount > kMaxSubpictureStreams)
        return Fail(error, "too many subpicture streams");
    for (unsigned i = 0; i < subCount; ++i) {
        auto b = r.Bytes(6);
        IfoSubpictureAttributes s;
        std::copy(b.begin(), b.end(), s.bytes.begin());
        out.subpictures.push_back(s);
    }
    if (!r.ok())
        return Fail(error, "file too short");
    if (chainSector == 0 || chapterSector == 0)
        return Fail(error, "no program chain or chapter table");
    if (!ReadChainTable(file, chainSector * kSector, out, error))
        return false;
    return ReadChapterTable(file, chapterSector * kSector, out, error);
}

} // namespace dvd
