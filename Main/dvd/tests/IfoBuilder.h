// IfoBuilder: writes small video title set information files for the tests, laid out like the
// ones authoring tools write: the attributes in sector 0, the chapter table in sector 1, the
// program chain table from sector 2.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace dvdtest {

struct TestCell {
    std::uint32_t first = 0;
    std::uint32_t last = 0; // inclusive, as stored
    std::uint8_t category = 0;
};

struct TestChain {
    std::vector<TestCell> cells;
    std::vector<std::uint8_t> programMap{1}; // entry cell of each program
    std::array<std::uint8_t, 4> time{0x00, 0x00, 0x10, 0x40}; // h m s (BCD), frames byte (25 fps)
    std::array<std::uint16_t, 8> audioControl{0x8000, 0x8100, 0x8200, 0x8300, 0x8400, 0x8500, 0x8600, 0x8700};
    std::array<std::uint32_t, 32> subpictureControl{};
};

struct TestVts {
    std::uint16_t audioCount = 1; // written as the count; attributes below, padded with zeros
    std::vector<std::array<std::uint8_t, 8>> audio{{0x00, 0x05, 'e', 'n', 0, 0, 0, 0}};
    std::uint16_t subpictureCount = 0;
    std::vector<std::array<std::uint8_t, 6>> subpictures;
    std::vector<TestChain> chains;
    std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> titles; // (chain, program)
};

struct IfoLayout {
    std::size_t chapterTable = 0;       // T
    std::size_t chainTable = 0;         // P
    std::vector<std::size_t> chains;    // G of each chain
    std::vector<std::size_t> cellTables; // cell playback table of each chain
};

std::vector<std::uint8_t> BuildVtsIfo(const TestVts& vts, IfoLayout* layout = nullptr);

// A chain of one program with the cells, all in one chapter.
TestChain Chain(std::vector<TestCell> cells, std::array<std::uint8_t, 4> time = {0, 0, 0x10, 0x40});

} // namespace dvdtest
