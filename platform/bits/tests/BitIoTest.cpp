// Bit writer and reader: bit packing, byte orders, patching and bounds.
#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(BitWriter, PacksBitsMostSignificantFirst) {
    bits::BitWriter w;
    w.PutBits(0b101, 3);
    w.PutBits(0b11111, 5);
    w.PutBits(0x1, 1);
    w.Align();
    w.U16(0xABCD);
    w.LE32(0x11223344);
    const std::vector<std::uint8_t> expected{0xBF, 0x80, 0xAB, 0xCD, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(w.Data(), expected);
}

TEST(BitWriter, PatchesReservedLengths) {
    bits::BitWriter w;
    auto len = w.Reserve(4);
    w.Text("abcdef");
    w.PatchLengthFollowing(len, 4);
    EXPECT_EQ(w.Data()[3], 6);
    EXPECT_THROW(w.Patch(w.Size() - 1, 1, 2), std::out_of_range);
    EXPECT_THROW(w.Patch(0, 0x100, 1), std::overflow_error);
    w.PutBit(1);
    EXPECT_THROW(w.Reserve(1), std::logic_error);
}

TEST(BitReader, ReadsBackAndFailsPastTheEnd) {
    const std::uint8_t data[] = {0xBF, 0x80, 0xAB, 0xCD, 0x44, 0x33, 0x22, 0x11};
    bits::BitReader r(data, sizeof data);
    EXPECT_EQ(r.GetBits(3), 0b101u);
    EXPECT_EQ(r.GetBits(5), 0b11111u);
    EXPECT_TRUE(r.GetFlag());
    r.AlignToByte();
    EXPECT_EQ(r.U16(), 0xABCD);
    EXPECT_EQ(r.LE32(), 0x11223344u);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.U8(), 0);
    EXPECT_FALSE(r.ok());
}

TEST(BitReader, SubReadersStayInsideTheirWindow) {
    const std::uint8_t data[] = {1, 2, 3, 4};
    bits::BitReader r(data, sizeof data);
    auto sub = r.Sub(1, 2);
    EXPECT_EQ(sub.U16(), 0x0203);
    sub.U8();
    EXPECT_FALSE(sub.ok());
    auto bad = r.Sub(3, 2);
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(r.ok());
}

} // namespace
