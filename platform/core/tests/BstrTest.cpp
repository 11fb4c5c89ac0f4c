// BSTR layout and lengths: 4-byte byte-length prefix, embedded zeros, odd byte lengths, null strings.
#include "core/Automation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace std::string_literals;

DWORD PrefixOf(BSTR s) {
    DWORD prefix = 0;
    std::memcpy(&prefix, static_cast<const BYTE*>(static_cast<const void*>(s)) - 4, 4);
    return prefix;
}

TEST(Bstr, LengthsPrefixAndTerminator) {
    struct Case {
        const char* name;
        BSTR (*make)();
        UINT chars;
        UINT bytes;
    };
    const Case cases[] = {
        {"plain", [] { return SysAllocString(u"hello"); }, 5, 10},
        {"empty", [] { return SysAllocString(u""); }, 0, 0},
        {"embedded zero", [] { return SysAllocStringLen(u"a\0b", 3); }, 3, 6},
        {"uninitialised space", [] { return SysAllocStringLen(nullptr, 4); }, 4, 8},
        {"odd bytes", [] { return SysAllocStringByteLen("abc", 3); }, 1, 3},
        {"from view", [] { return core::AllocBstr(u"x\0y\0"s); }, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSTR s = c.make();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SysStringLen(s), c.chars);
        EXPECT_EQ(SysStringByteLen(s), c.bytes);
        EXPECT_EQ(PrefixOf(s), c.bytes);
        const BYTE* raw = static_cast<const BYTE*>(static_cast<const void*>(s));
        EXPECT_EQ(raw[c.bytes], 0);
        EXPECT_EQ(raw[c.bytes + 1], 0);
        SysFreeString(s);
    }
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(core::BstrToU16(nullptr), u"");
    EXPECT_EQ(core::BstrToUtf8(nullptr), "");
}

TEST(Bstr, EmbeddedZerosSurviveConversions) {
    BSTR s = SysAllocStringLen(u"a\0\u00E9", 3);
    EXPECT_EQ(core::BstrToU16(s), u"a\0\u00E9"s);
    EXPECT_EQ(core::BstrToUtf8(s), "a\0\xC3\xA9"s);
    SysFreeString(s);
    BSTR bad = core::AllocBstrUtf8("ok\xFF");
    EXPECT_EQ(core::BstrToU16(bad), u"ok\uFFFD");
    SysFreeString(bad);
}

TEST(Bstr, ReAllocCopiesEvenFromItself) {
    BSTR s = SysAllocString(u"timeline");
    ASSERT_TRUE(SysReAllocString(&s, s + 4)); // the text lies inside the string being replaced
    EXPECT_EQ(core::BstrToU16(s), u"line");
    ASSERT_TRUE(SysReAllocString(&s, nullptr));
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

TEST(Bstr, HolderCopiesAndMoves) {
    core::Bstr a(u"clip\0one"s);
    core::Bstr b = a;
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(b.ToU16(), u"clip\0one"s);
    core::Bstr c = std::move(a);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(c.Length(), 8u);
    BSTR* slot = &c; // out-parameter form frees what was held
    EXPECT_EQ(*slot, nullptr);
    *slot = SysAllocString(u"new");
    EXPECT_EQ(c.ToUtf8(), "new");
    EXPECT_EQ(core::Bstr::FromUtf8("\xC3\xA9").ToU16(), u"\u00E9");
}

} // namespace
