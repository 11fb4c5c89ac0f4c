// UTF-8 / UTF-16 / Windows-1252 conversions: malformed input is replaced and counted, never dropped.
#include "core/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Text, Utf8ToUtf16ReplacesEachMaximalBadSequence) {
    struct Case {
        std::string in;
        std::u16string out;
        std::size_t bad;
    };
    const Case cases[] = {
        {"abc", u"abc", 0},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", 0},
        {"\xF0\x9F\x8E\xAC", u"\U0001F3AC", 0},
        {"a\0b"s, u"a\0b"s, 0},
        {"\xC0\xAF", u"\uFFFD\uFFFD", 2},                     // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3},           // overlong three-byte form
        {"\xE2\x82", u"\uFFFD", 1},                           // truncated at the end
        {"\xE2\x82x", u"\uFFFDx", 1},                         // truncated before ASCII
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4}, // above U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD", 2},
        {"\x80z", u"\uFFFDz", 1}, // stray continuation byte
        {"", u"", 0},
    };
    for (const Case& c : cases) {
        std::size_t bad = 99;
        EXPECT_EQ(core::Utf8ToUtf16(c.in, &bad), c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(bad, c.bad) << testing::PrintToString(c.in);
        EXPECT_EQ(core::IsValidUtf8(c.in), c.bad == 0) << testing::PrintToString(c.in);
    }
}

TEST(Text, Utf16ToUtf8ReplacesLoneSurrogates) {
    struct Case {
        std::u16string in;
        std::string out;
        std::size_t bad;
    };
    const Case cases[] = {
        {u"\u00E9", "\xC3\xA9", 0},
        {u"\U0001F3AC", "\xF0\x9F\x8E\xAC", 0},
        {u"x\xD800", "x\xEF\xBF\xBD", 1},                 // high surrogate at the end
        {u"\xDC00y", "\xEF\xBF\xBDy", 1},                 // low surrogate alone
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD", 2}, // pair in the wrong order
        {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", 1},
        {u"a\0b"s, "a\0b"s, 0},
    };
    for (const Case& c : cases) {
        std::size_t bad = 99;
        EXPECT_EQ(core::Utf16ToUtf8(c.in, &bad), c.out);
        EXPECT_EQ(bad, c.bad);
    }
}

TEST(Text, RoundTripKeepsWellFormedText) {
    const std::string text = "Canci\xC3\xB3n \xE2\x82\xAC 5 \xF0\x9F\x8E\xAC \xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(core::Utf16ToUtf8(core::Utf8ToUtf16(text)), text);
}

TEST(Text, Cp1252MapsTheHighHalf) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        {"\x81", "\xC2\x81"}, // undefined position: the C1 control
        {"\xE9", "\xC3\xA9"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::Cp1252ToUtf8(c.in), c.out);
}

TEST(Text, AsciiCaseHelpersLeaveOtherCharactersAlone) {
    EXPECT_EQ(core::AsciiLower("MP4.Avi\xC3\x89"), "mp4.avi\xC3\x89");
    EXPECT_EQ(core::AsciiLower(u"ABC\u00C9"), u"abc\u00C9");
    EXPECT_TRUE(core::EqualsIgnoreCaseAscii("VIDEO_TS", "video_ts"));
    EXPECT_FALSE(core::EqualsIgnoreCaseAscii("video", "videos"));
    EXPECT_TRUE(core::EqualsIgnoreCaseAscii(u"Kelvory", u"KELVORY"));
    EXPECT_FALSE(core::EqualsIgnoreCaseAscii(u"\u00E9", u"\u00C9"));
    EXPECT_EQ(core::U16Length(u"four"), 4u);
    EXPECT_EQ(core::U16Length(nullptr), 0u);
}

TEST(Text, TrimBlanksTakesBlanksOffBothEnds) {
    EXPECT_EQ(core::TrimBlanks(" \t key = value\r"), "key = value");
    EXPECT_EQ(core::TrimBlanks("inner  blanks"), "inner  blanks");
    EXPECT_EQ(core::TrimBlanks(" \t\r "), "");
    EXPECT_EQ(core::TrimBlanks("\nline\n"), "\nline\n");
}

} // namespace
