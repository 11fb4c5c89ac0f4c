// The paper record's bytes, its defaults and presets (factory and in the registry), the paper
// fields of Qt page layouts, and the layout warning.
#include "CoverPrinter.h"
#include "PaperPresets.h"
#include "PaperSettings.h"
#include "PrintSetup.h"

#include "common/Registry.h"

#include <QGuiApplication>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace kelvory;

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "kelvory_print_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

std::vector<std::uint8_t> Hex(const char* text) {
    std::vector<std::uint8_t> out;
    for (const char* p = text; p[0] && p[1];) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

void ClearPresets() {
    RegDeleteTreeW(HKEY_CURRENT_USER, CPaperPresets::kKey);
}

} // namespace

TEST(PaperSettings, FactoryPresetsHaveTheirGoldenBytes) {
    // orientation, width, length, code; four flags; x of each kind; y of each kind.
    const char* golden[] = {
        "0100 3408 9a0b 0900  00000101  fa000000 fa000000 fa000000 fa000000"
        "  fa000000 fa000000 dc050000 fa000000",
        "0100 3408 9a0b 0900  01000100  53020000 fa000000 68010000 fa000000"
        "  f0000000 fa000000 0e060000 fa000000",
    };
    ASSERT_EQ(FactoryPresets().size(), 2u);
    EXPECT_EQ(FactoryPresets()[0].name, u"Predeterminado");
    EXPECT_EQ(FactoryPresets()[1].name, u"Avery J8434 - Inserciones de CD");
    for (std::size_t i = 0; i < 2; ++i) {
        const auto bytes = FactoryPresets()[i].settings.ToBytes();
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), Hex(golden[i])) << i;
        const auto back = CPaperSettings::FromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, FactoryPresets()[i].settings);
    }
}

TEST(PaperSettings, OnlyExactly44BytesAreARecord) {
    const auto bytes = DefaultPaperSettings().ToBytes();
    EXPECT_FALSE(CPaperSettings::FromBytes(bytes.data(), 43));
    EXPECT_FALSE(CPaperSettings::FromBytes(bytes.data(), 0));
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    EXPECT_FALSE(CPaperSettings::FromBytes(longer.data(), longer.size()));
    CPaperSettings negative;
    negative.x[2] = -250;
    negative.y[3] = -1;
    const auto n = negative.ToBytes();
    EXPECT_EQ(CPaperSettings::FromBytes(n.data(), n.size())->x[2], -250);
}

TEST(PaperSettings, DefaultRecordAndPositionRounding) {
    const CPaperSettings d = DefaultPaperSettings();
    EXPECT_EQ(d.orientation, 1);
    EXPECT_EQ(d.paperSize, 9);
    EXPECT_EQ(d.paperWidth, 2100);
    EXPECT_EQ(d.paperLength, 2970);
    EXPECT_EQ(d.print, (std::array<std::uint8_t, 4>{0, 0, 1, 1}));
    EXPECT_EQ(d.x, (std::array<std::int32_t, 4>{0, 0, 250, 250}));
    EXPECT_EQ(d.y, (std::array<std::int32_t, 4>{0, 0, 1500, 250}));
    struct Case {
        double mm;
        std::optional<std::int32_t> tenths;
    } cases[] = {{12.34, 123}, {12.35, 124}, {0, 0}, {150, 1500}, {59.5, 595}, {1e12, std::nullopt},
                 {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PositionFromMm(c.mm), c.tenths) << c.mm;
}

TEST(PaperPresets, SavedLoadedListedAndDeleted) {
    ClearPresets();
    CPaperSettings mine = FactoryPresets()[1].settings;
    mine.x[0] = 123;
    const std::u16string longName(150, u'n');
    EXPECT_EQ(CPaperPresets::Save(u"Mío", mine), ERROR_SUCCESS);
    EXPECT_EQ(CPaperPresets::Save(longName, DefaultPaperSettings()), ERROR_SUCCESS);
    EXPECT_EQ(CPaperPresets::Save(u"después", DefaultPaperSettings()), ERROR_SUCCESS);
    EXPECT_EQ(CPaperPresets::UserNames(), (std::vector<std::u16string>{u"Mío", longName, u"después"}));
    CPaperSettings read;
    EXPECT_EQ(CPaperPresets::Load(u"Mío", read), CPaperPresets::LoadResult::Loaded);
    EXPECT_EQ(read, mine);
    std::string error;
    EXPECT_TRUE(CPaperPresets::Find(u"Predeterminado", read, error));
    EXPECT_EQ(read, FactoryPresets()[0].settings);
    EXPECT_FALSE(CPaperPresets::Find(u"nadie", read, error));
    EXPECT_NE(error.find("No existe"), std::string::npos);
    EXPECT_EQ(CPaperPresets::Delete(u"Mío"), ERROR_SUCCESS);
    EXPECT_EQ(CPaperPresets::Load(u"Mío", read), CPaperPresets::LoadResult::Missing);
    ClearPresets();
}

TEST(PaperPresets, AValueOfAnotherSizeIsNotLoaded) {
    ClearPresets();
    CRegistry reg;
    ASSERT_EQ(reg.Open(CPaperPresets::kKey, false), ERROR_SUCCESS);
    const std::uint8_t shortValue[40] = {1};
    reg.WriteBinary(u"corto", shortValue, sizeof shortValue);
    CPaperSettings read = DefaultPaperSettings();
    DWORD size = 0;
    EXPECT_EQ(CPaperPresets::Load(u"corto", read, &size), CPaperPresets::LoadResult::WrongSize);
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(read, DefaultPaperSettings());
    std::string error;
    EXPECT_FALSE(CPaperPresets::Find(u"corto", read, error));
    EXPECT_NE(error.find("40 bytes"), std::string::npos) << error;
    ClearPresets();
}

TEST(PrintSetup, PaperCodesOfPageLayouts) {
    App();
    struct Case {
        QPageSize size;
        QPageLayout::Orientation orientation;
        std::uint16_t code, width, length, orient;
    } cases[] = {
        {QPageSize(QPageSize::A4), QPageLayout::Portrait, 9, 2100, 2970, 1},
        {QPageSize(QPageSize::Letter), QPageLayout::Landscape, 1, 2159, 2794, 2},
        {QPageSize(QPageSize::Legal), QPageLayout::Portrait, 5, 2159, 3556, 1},
        {QPageSize(QSizeF(120, 180), QPageSize::Millimeter), QPageLayout::Portrait, 0, 1200, 1800, 1},
    };
    for (const Case& c : cases) {
        CPaperSettings r;
        PaperFromLayout(QPageLayout(c.size, c.orientation, QMarginsF()), r);
        EXPECT_EQ(r.paperSize, c.code);
        EXPECT_EQ(r.paperWidth, c.width);
        EXPECT_EQ(r.paperLength, c.length);
        EXPECT_EQ(r.orientation, c.orient);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        ApplyPaperToPrinter(r, printer);
        CPaperSettings back;
        PaperFromLayout(printer.pageLayout(), back);
        EXPECT_EQ(back, r);
    }
}

TEST(PrintSetup, LayoutWarningNamesTheCanvasesOutsideThePage) {
    const CanvasSizes cd = CdCanvasSizes();
    EXPECT_EQ(cd[3], QSizeF(11700, 11700));
    const QSizeF a4(210, 297);
    EXPECT_TRUE(LayoutWarning(DefaultPaperSettings(), cd, a4).isEmpty());
    EXPECT_TRUE(LayoutWarning(FactoryPresets()[1].settings, cd, a4).isEmpty());
    CPaperSettings far = DefaultPaperSettings();
    far.y[2] = 2000; // the inlay from 200 mm: 118 mm tall, it leaves an A4 page
    const QString warning = LayoutWarning(far, cd, a4);
    EXPECT_TRUE(warning.contains(QStringLiteral("inlay")));
    EXPECT_FALSE(warning.contains(QStringLiteral("disco")));
    CanvasSizes dvd = cd;
    dvd[2] = QSizeF(27300, 18300); // a DVD inlay never fits A4 portrait
    EXPECT_TRUE(LayoutWarning(DefaultPaperSettings(), dvd, a4).contains(QStringLiteral("inlay")));
}
