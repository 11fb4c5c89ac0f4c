// IfoBuilder: synthetic title set information files written with the bit writer.
#include "IfoBuilder.h"

#include "bits/BitWriter.h"

namespace dvdtest {

TestChain Chain(std::vector<TestCell> cells, std::array<std::uint8_t, 4> time) {
    TestChain c;
    c.cells = std::move(cells);
    c.time = time;
    return c;
}

std::vector<std::uint8_t> BuildVtsIfo(const TestVts& vts, IfoLayout* layout) {
    IfoLayout l;
    bits::BitWriter w;
    w.Text("DVDVIDEO-VTS");
    w.Fill(0xC8 - w.Size());
    w.U32(1); // chapter table sector
    w.U32(2); // program chain table sector
    w.Fill(0x200 - w.Size());
    w.U16(0x0000); // video attributes: 4:3
    w.U16(vts.audioCount);
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t b = 0; b < 8; ++b)
            w.U8(i < vts.audio.size() ? vts.audio[i][b] : 0);
    w.Fill(0x254 - w.Size());
    w.U16(vts.subpictureCount);
    for (std::size_t i = 0; i < 32; ++i)
        for (std::size_t b = 0; b < 6; ++b)
            w.U8(i < vts.subpictures.size() ? vts.subpictures[i][b] : 0);
    w.Align(2048);

    // Chapter table.
    l.chapterTable = w.Size();
    std::size_t m = vts.titles.size();
    w.U16(std::uint16_t(m));
    w.U16(0);
    std::size_t lastByte = w.Reserve(4);
    std::size_t offset = 8 + 4 * m;
    for (const auto& t : vts.titles) {
        w.U32(std::uint32_t(offset));
        offset += 4 * t.size();
    }
    for (const auto& t : vts.titles)
        for (auto [chain, program] : t) {
            w.U16(chain);
            w.U16(program);
        }
    w.Patch(lastByte, w.Size() - l.chapterTable - 1, 4);
    w.Align(2048);

    // Program chain table.
    l.chainTable = w.Size();
    std::size_t n = vts.chains.size();
    w.U16(std::uint16_t(n));
    w.U16(0);
    std::size_t tableLast = w.Reserve(4);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < n; ++i) {
        w.U8(std::uint8_t(0x80 | (i + 1)));
        w.U8(0);
        w.U16(0);
        starts.push_back(w.Reserve(4));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const TestChain& c = vts.chains[i];
        std::size_t g = w.Size();
        l.chains.push_back(g);
        w.Patch(starts[i], g - l.chainTable, 4);
        w.U16(0);
        w.U8(std::uint8_t(c.programMap.size()));
        w.U8(std::uint8_t(c.cells.size()));
        for (auto b : c.time)
            w.U8(b);
        w.U32(0);
        for (auto a : c.audioControl)
            w.U16(a);
        for (auto s : c.subpictureControl)
            w.U32(s);
        w.Fill(0xE6 - (w.Size() - g));
        std::size_t mapAt = w.Reserve(2);
        std::size_t cellAt = w.Reserve(2);
        std::size_t posAt = w.Reserve(2);
        w.Fill(0xEC - (w.Size() - g));
        if (!c.programMap.empty()) {
            w.Patch(mapAt, w.Size() - g, 2);
            for (auto e : c.programMap)
                w.U8(e);
            w.Align(2);
        }
        if (!c.cells.empty()) {
            w.Patch(cellAt, w.Size() - g, 2);
            l.cellTables.push_back(w.Size());
            for (const auto& cell : c.cells) {
                w.U8(cell.category);
                w.Fill(7);
                w.U32(cell.first);
                w.U32(cell.first); // end of the first interleaved unit
                w.U32(cell.last);  // start of the last VOBU
                w.U32(cell.last);
            }
            w.Patch(posAt, w.Size() - g, 2);
            for (std::size_t k = 0; k < c.cells.size(); ++k) {
                w.U16(1);
                w.U8(0);
                w.U8(std::uint8_t(k + 1));
            }
        } else {
            l.cellTables.push_back(0);
        }
    }
    w.Patch(tableLast, w.Size() - l.chainTable - 1, 4);
    w.Align(2048);
    if (layout)
        *layout = l;
    return w.Take();
}

} // namespace dvdtest
