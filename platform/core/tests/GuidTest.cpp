// GUID text and byte forms: the layout stored files rely on.
#include "core/Guid.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

constexpr GUID kSample = MakeGuid("{00098205-76CA-4B5E-9A1C-A1D58C8F9F42}");

TEST(Guid, FormatsUpperCaseWithBraces) {
    EXPECT_EQ(core::GuidToString(kSample), "{00098205-76CA-4B5E-9A1C-A1D58C8F9F42}");
}

TEST(Guid, ParsesBothFormsAndCases) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"{00098205-76ca-4b5e-9a1c-a1d58c8f9f42}", true},
        {"00098205-76CA-4B5E-9A1C-A1D58C8F9F42", true},
        {"{00098205-76CA-4B5E-9A1C-A1D58C8F9F42", false},
        {"00098205-76CA-4B5E-9A1C-A1D58C8F9F4", false},
        {"0009820576CA-4B5E-9A1C-A1D58C8F9F42-", false},
        {"{00098205-76CA-4B5E-9A1C-A1D58C8F9FZ2}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto g = core::GuidFromString(std::string_view(c.text));
        EXPECT_EQ(g.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*g, kSample) << c.text;
        }
    }
}

TEST(Guid, BytesFollowThePlatformLayout) {
    auto b = core::GuidToBytes(kSample);
    const BYTE expected[16] = {0x05, 0x82, 0x09, 0x00, 0xCA, 0x76, 0x5E, 0x4B,
                               0x9A, 0x1C, 0xA1, 0xD5, 0x8C, 0x8F, 0x9F, 0x42};
    EXPECT_EQ(0, std::memcmp(b.data(), expected, 16));
    EXPECT_EQ(0, std::memcmp(&kSample, expected, 16)); // in memory too
    EXPECT_EQ(core::GuidFromBytes(expected), kSample);
}

TEST(Guid, NewGuidsAreVersionFourAndDistinct) {
    std::unordered_set<GUID> seen;
    for (int i = 0; i < 100; ++i) {
        GUID g = core::NewGuid();
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_TRUE(seen.insert(g).second);
    }
}

} // namespace
