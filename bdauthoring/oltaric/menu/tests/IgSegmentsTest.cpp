// The interactive graphics segments as tables: user-interface models of the pop-up names, the
// page layout of two buttons, decode times, run lengths and the page palette.
#include "IgComposition.h"
#include "GraphicsPalette.h"
#include "IgPalette.h"
#include "RunLengthCoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace oltaric;

namespace {

TEST(IgSegments, PopupNamesInAnyCaseGiveModelOne) {
    const struct {
        const char* name;
        int model;
    } cases[] = {{"Popup_Menu", 1}, {"POPUP MENU", 1}, {"popupmenu", 1}, {"Pop-up Menu", 1}, {"pOP-UPmENU", 1},
                 {"Pop up Menu", 0}, {"Always On Menu", 0}, {"Popup_Menu ", 0}, {"", 0}, {"menu.jpg", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UserInterfaceModel(c.name), c.model) << c.name;
}

TEST(IgSegments, DecodeTimesOfObjects) {
    EXPECT_EQ(ObjectDecodeTicks(300, 100), 338u);
    EXPECT_EQ(ObjectDecodeTicks(1920, 1080), 23328u);
    EXPECT_EQ(ObjectDecodeTicks(1, 1), 1u);
}

// Two buttons, ids 1 and 2, one command each; button 1 has no left/right neighbours (255) and
// no activated sound (255).
TEST(IgSegments, EveryButtonIsItsOwnOverlapGroup) {
    auto title = std::make_unique<AuthoringTitle>();
    std::memset(title.get(), 0, sizeof(AuthoringTitle));
    title->Default_Button_Selected = 1;
    title->Default_Button_Activated = 255;
    title->Button_Count = 2;
    for (int b = 0; b < 2; ++b) {
        AuthoringButton& k = title->Button[b];
        k.Button_ID = std::uint16_t(b + 1);
        k.Button_Numeric_Select_Value = 0xFFFF;
        k.Position_Horizontal = 810;
        k.Position_Vertical = std::uint16_t(700 + 150 * b);
        k.Adjacent_Upper = k.Adjacent_Lower = std::uint16_t(b == 0 ? 2 : 1);
        k.Adjacent_Left = k.Adjacent_Right = 255;
        k.Normal_Button_Image_ID_First = k.Normal_Button_Image_ID_Last = std::uint16_t(2 * b);
        k.Selected_Button_Image_ID_First = k.Selected_Button_Image_ID_Last = std::uint16_t(2 * b + 1);
        k.Activated_Button_Image_ID_First = k.Activated_Button_Image_ID_Last = 255;
        k.Selected_Button_Sound_ID = 0;
        k.Activated_Button_Sound_ID = 255;
        k.Command_Count = 1;
        const std::uint8_t jump[12] = {0x21, 0x81, 0, 0, 0, 0, 0, std::uint8_t(b + 2), 0, 0, 0, 0};
        std::memcpy(k.Command[0].bytes, jump, 12);
    }
    std::vector<std::string> lines;
    auto d = InteractiveComposition(*title, 4, 1, 1, 0, &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tCommand - 21 81 00 00 00 00 00 02 00 00 00 00\r\n");
    // video descriptor, composition descriptor, sequence flags, length
    const std::vector<std::uint8_t> head{0x07, 0x80, 0x04, 0x38, 0x40, 0, 0, 0x80, 0xC0};
    ASSERT_GT(d.size(), 12u);
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin(), d.begin() + 9), head);
    const std::size_t length = std::size_t(d[9]) << 16 | std::size_t(d[10]) << 8 | d[11];
    EXPECT_EQ(length, d.size() - 12);
    std::size_t at = 12;
    EXPECT_EQ(d[at], 0xC0); // out of multiplex, pop-up
    at += 1 + 3;            // no time-outs, user time-out 0
    EXPECT_EQ(d[at], 1);    // one page
    at += 1 + 2 + 8 + 4 + 1;
    EXPECT_EQ((std::vector<std::uint8_t>(d.begin() + long(at), d.begin() + long(at) + 6)),
              (std::vector<std::uint8_t>{0, 1, 0xFF, 0xFF, 0, 2})); // default selected 1, activated none, 2 BOGs
    at += 6;
    for (int b = 0; b < 2; ++b) {
        const std::vector<std::uint8_t> bog{0, std::uint8_t(b + 1), 1, 0, std::uint8_t(b + 1), 0xFF, 0xFF, 0};
        EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + long(at), d.begin() + long(at) + 8), bog) << b;
        const std::size_t nb = at + 3; // the button
        EXPECT_EQ(d[nb + 5] << 8 | d[nb + 6], 810);
        EXPECT_EQ(d[nb + 7] << 8 | d[nb + 8], 700 + 150 * b);
        EXPECT_EQ(d[nb + 9] << 8 | d[nb + 10], b == 0 ? 2 : 1);    // upper
        EXPECT_EQ(d[nb + 13] << 8 | d[nb + 14], 0xFFFF);           // left
        EXPECT_EQ(d[nb + 15] << 8 | d[nb + 16], 0xFFFF);           // right
        EXPECT_EQ(d[nb + 22], 0);                                  // selected sound
        EXPECT_EQ(d[nb + 28], 0xFF);                               // activated sound stays 0xFF
        EXPECT_EQ(d[nb + 29] << 8 | d[nb + 30], 0xFFFF);           // activated object none
        EXPECT_EQ(d[nb + 33] << 8 | d[nb + 34], 1);                // one command
        EXPECT_EQ(d[nb + 35], 0x21);
        at = nb + 35 + 12;
    }
    EXPECT_EQ(at, d.size());
}

TEST(IgSegments, RunLengthsOfEqualPixels) {
    const struct {
        int length;
        std::vector<std::uint8_t> code;
    } cases[] = {{1, {7, 0, 0}}, {2, {7, 7, 0, 0}}, {5, {0, 0x85, 7, 0, 0}}, {100, {0, 0xC0, 0x64, 7, 0, 0}}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> row(std::size_t(c.length), 7), out;
        RunLengthEncode(row, c.length, 1, out);
        EXPECT_EQ(out, c.code) << c.length;
    }
}

RgbPicture Stripes(int colours, bool white) {
    RgbPicture p;
    p.width = colours + (white ? 1 : 0);
    p.height = 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            bool w = white && x == colours;
            // colour c used c + 1 times in total across the rows? keep equal counts: order of appearance
            p.rgb.insert(p.rgb.end(), {std::uint8_t(w ? 255 : 20 * x), std::uint8_t(w ? 255 : 10), std::uint8_t(w ? 255 : 200 - 10 * x)});
        }
    return p;
}

TEST(IgSegments, TenColoursAndWhiteGiveTheFullPalette) {
    PagePalette palette;
    ASSERT_TRUE(BuildPagePalette({Stripes(10, true)}, palette));
    EXPECT_FALSE(palette.reduced);
    ASSERT_EQ(palette.entries.size(), 256u);
    EXPECT_EQ(palette.coloursUsed, 10);
    EXPECT_EQ(palette.entries[0].t, 0);
    for (int id = 0; id < 256; ++id)
        EXPECT_EQ(palette.entries[std::size_t(id)].id, id);
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ(palette.entries[std::size_t(id)].t, 255) << id;
    for (int id = 11; id <= 254; ++id) {
        EXPECT_EQ(palette.entries[std::size_t(id)].t, 0) << id;
        EXPECT_EQ(palette.entries[std::size_t(id)].y, palette.entries[10].y) << id;
    }
    EXPECT_EQ(palette.entries[255].t, 0); // white is transparent for every player
    ASSERT_EQ(palette.indices.size(), 1u);
    EXPECT_EQ(palette.indices[0][10], kTransparentIndex);
    // equal counts: ids in order of first appearance
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(palette.indices[0][std::size_t(x)], x + 1);
}

TEST(IgSegments, MostUsedColourTakesTheFirstId) {
    RgbPicture p;
    p.width = 4;
    p.height = 1;
    p.rgb = {10, 10, 10, 200, 0, 0, 200, 0, 0, 10, 200, 10};
    PagePalette palette;
    ASSERT_TRUE(BuildPagePalette({p}, palette));
    EXPECT_EQ(palette.indices[0], (std::vector<std::uint8_t>{2, 1, 1, 3}));
}

TEST(IgSegments, PhotographsAreReducedToTheNearestOf254) {
    RgbPicture p;
    p.width = 256;
    p.height = 64;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.rgb.insert(p.rgb.end(), {std::uint8_t(x), std::uint8_t(y * 4), std::uint8_t(255 - x)});
    PagePalette palette;
    ASSERT_TRUE(BuildPagePalette({p, p}, palette));
    EXPECT_TRUE(palette.reduced);
    EXPECT_LE(palette.coloursUsed, kMaxPageColours);
    EXPECT_GT(palette.coloursUsed, 100);
    // every pixel near its colour
    long worst = 0;
    for (std::size_t i = 0; i < palette.indices[1].size(); ++i) {
        const PaletteEntry& e = palette.entries[palette.indices[1][i]];
        PaletteEntry want = YCbCrEntry(p.rgb[3 * i], p.rgb[3 * i + 1], p.rgb[3 * i + 2], 255);
        long dy = long(e.y) - want.y, db = long(e.cb) - want.cb, dr = long(e.cr) - want.cr;
        worst = std::max(worst, dy * dy + db * db + dr * dr);
        ASSERT_NE(palette.indices[1][i], kTransparentIndex);
    }
    EXPECT_LT(worst, 200);
}

} // namespace
