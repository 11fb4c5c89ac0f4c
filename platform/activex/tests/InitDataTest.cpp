// Dialog initialisation-data records: well-formed blocks and every way a block can be damaged.
#include "activex/InitData.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<BYTE>;

TEST(AxInitData, RecordsRoundTrip) {
    Bytes block = ax::MakeInitRecord(205, {1, 2, 3});
    Bytes second = ax::MakeInitRecord(0x1234, {});
    block.insert(block.end(), second.begin(), second.end());
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 12), (Bytes{0xCD, 0, 0x76, 0x03, 7, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<ax::InitRecord> records;
    std::string error;
    ASSERT_TRUE(ax::ParseInitData(block.data(), block.size(), records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].controlId, 205);
    EXPECT_EQ(records[0].stream, (Bytes{1, 2, 3}));
    EXPECT_EQ(records[1].controlId, 0x1234);
    EXPECT_TRUE(records[1].stream.empty());
    // A record of control id 0 ends the block.
    Bytes ended = ax::MakeInitRecord(7, {9});
    ended.insert(ended.end(), {0, 0, 0xFF, 0xFF});
    ASSERT_TRUE(ax::ParseInitData(ended.data(), ended.size(), records, error));
    EXPECT_EQ(records.size(), 1u);
}

TEST(AxInitData, DamagedBlocksAreRefused) {
    const Bytes good = ax::MakeInitRecord(205, {1, 2, 3});
    struct Case {
        const char* what;
        std::size_t at;
        BYTE value;
        std::size_t cut;
    } cases[] = {
        {"message", 2, 0x77, 0},         {"length beyond", 4, 0x20, 0}, {"length below the zero", 4, 3, 0},
        {"no leading zero", 8, 1, 0},    {"cut in the head", 0, 0, 5},  {"cut in the data", 0, 0, 13},
        {"odd byte left", 0, 0, 1},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        if (c.cut)
            b.resize(c.cut);
        else
            b[c.at] = c.value;
        std::vector<ax::InitRecord> records;
        std::string error;
        EXPECT_FALSE(ax::ParseInitData(b.data(), b.size(), records, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
