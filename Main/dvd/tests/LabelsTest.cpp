// Language names, audio labels, stream ids, set labels and drive list texts.
#include "TestUtil.h"

#include "dvd/DriveEntries.h"
#include "dvd/LanguageNames.h"
#include "dvd/StreamLabels.h"
#include "dvd/TitleSetInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using dvd::LanguageCode;

TEST(LanguageTable, HoldsTheCodesInOrderWithTheirIdentifiers) {
    auto table = dvd::LanguageTable();
    ASSERT_EQ(table.size(), 142u);
    int expectedId = 2000;
    std::set<std::string> codes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (expectedId == 2043 || expectedId == 2086)
            ++expectedId;
        EXPECT_EQ(table[i].id, expectedId++) << table[i].code;
        EXPECT_TRUE(codes.insert(table[i].code).second) << "repeated " << table[i].code;
        if (i > 0) {
            EXPECT_LT(std::string(table[i - 1].code), std::string(table[i].code));
        }
    }
    EXPECT_EQ(table.back().id, 2143);
}

TEST(LanguageTable, CodesAreIsoAlpha2CodesOrTheLegacyOnes) {
    // The two-letter codes as iso-codes lists them.
    int status = 0;
    std::string listed = dvdtest::RunCommand(
        "python3 -c \"import json;d=json.load(open('/usr/share/iso-codes/json/iso_639-2.json'));"
        "print(' '.join(e['alpha_2'] for e in d['639-2'] if 'alpha_2' in e))\"",
        &status);
    ASSERT_EQ(status, 0);
    std::set<std::string> iso;
    std::istringstream in(listed);
    for (std::string c; in >> c;)
        iso.insert(c);
    ASSERT_GT(iso.size(), 150u);
    // Withdrawn codes that discs still carry.
    const std::set<std::string> legacy{"in", "iw", "ji", "jw", "mo", "sh"};
    for (const auto& e : dvd::LanguageTable())
        EXPECT_TRUE(iso.count(e.code) || legacy.count(e.code)) << e.code;
}

TEST(LanguageTable, NamesCodes) {
    struct Case {
        std::uint16_t code;
        const char* name;
    };
    const Case cases[] = {
        {LanguageCode("sw"), "Suahili"},  {LanguageCode("tw"), "Twi"},
        {LanguageCode("sq"), "Albanés"},  {LanguageCode("en"), "Inglés"},
        {LanguageCode("de"), "Alemán"},   {LanguageCode("aa"), "Afar"},
        {LanguageCode("zu"), "Zulú"},     {LanguageCode("om"), "(Afan) Oromo"},
        {LanguageCode("gd"), "Gaélico escocés"},
        {LanguageCode("in"), "Indonesio"}, {LanguageCode("id"), "Indonesio"},
        {LanguageCode("iw"), "Hebreo"},   {LanguageCode("he"), "Hebreo"},
        {LanguageCode("ji"), "Yiddish"},  {LanguageCode("yi"), "Yiddish"},
        {0, "Idioma no especificado"},    {LanguageCode("xx"), "Idioma no especificado"},
        {LanguageCode("EN"), "Idioma no especificado"}, // codes are lower case
        {0xFFFF, "Idioma no especificado"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dvd::GetLanguageName(c.code), c.name) << std::hex << c.code;
    EXPECT_EQ(dvd::LanguageCodeText(LanguageCode("fr")), "fr");
    EXPECT_EQ(dvd::LanguageCodeText(0), "");
}

TEST(AudioLabel, ComposesLanguageCodingAndChannels) {
    struct Case {
        std::array<std::uint8_t, 8> record;
        const char* label;
    };
    const Case cases[] = {
        {{0xC0, 0x05, 'd', 'e'}, "Alemán (DTS, 5.1 Surround)"},
        {{0xA0, 0x00, 0, 0}, "Idioma no especificado (Formato de audio desconocido, 1 canales)"},
        {{0x00, 0x05, 'e', 'n'}, "Inglés (Dolby Digital, 5.1 Surround)"},
        {{0x40, 0x01, 'f', 'r'}, "Francés (MPEG-1, Estéreo)"},
        {{0x60, 0x07, 'j', 'a'}, "Japonés (MPEG-2, 8 canales)"},
        {{0x80, 0x01, 'e', 's'}, "Español (LPCM, Estéreo)"},
        {{0x20, 0x02, 'i', 't'}, "Italiano (Formato de audio desconocido, 3 canales)"},
        {{0xE0, 0xF9, 'n', 'l'}, "Holandés (Formato de audio desconocido, Estéreo)"}, // only bits 2..0 count
    };
    for (const auto& c : cases)
        EXPECT_EQ(dvd::GetAudioStreamLabel(c.record), c.label);
}

TEST(StreamIds, FollowTheCodingBases) {
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingAc3, 0), 0x80);
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingAc3, 7), 0x87);
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingDts, 1), 0x89);
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingLpcm, 2), 0xA2);
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingMpeg1, 0), 0x1C0);
    EXPECT_EQ(dvd::AudioStreamId(dvd::kCodingMpeg2, 3), 0x1C3);
    EXPECT_EQ(dvd::AudioStreamId(5, 0), -1);
    EXPECT_EQ(dvd::SubpictureStreamId(31), 0x3F);
}

TEST(TitleSetInfo, LabelsByIndexAndVobPattern) {
    dvd::CTitleSetInfo set("/media/cd/VIDEO_TS/VTS_01_0.IFO");
    set.audioLabels = {"Inglés (Dolby Digital, 5.1 Surround)"};
    set.subtitleLabels = {"Español", "Francés"};
    EXPECT_EQ(set.GetAudioLabel(0), "Inglés (Dolby Digital, 5.1 Surround)");
    EXPECT_EQ(set.GetAudioLabel(1), "Sin audio");
    EXPECT_EQ(set.GetAudioLabel(-1), "Sin audio");
    EXPECT_EQ(set.GetSubtitleLabel(1), "Francés");
    EXPECT_EQ(set.GetSubtitleLabel(2), "Sin subtítulos");
    EXPECT_EQ(set.GetSubtitleLabel(-1), "Sin subtítulos");
    EXPECT_EQ(set.GetVobFilePattern(), "/media/cd/VIDEO_TS/VTS_01_?.VOB");
}

TEST(DriveEntries, ShowLabelOrNoDisc) {
    discfiles::OpticalDrive withDisc{"/dev/sr0", "sr0", true, "MOVIE_01", "/media/u/MOVIE_01"};
    discfiles::OpticalDrive empty{"/dev/sr1", "sr1", false, "", ""};
    discfiles::OpticalDrive unlabelled{"/dev/sr2", "sr2", true, "", ""};
    auto texts = dvd::FormatDriveEntries({withDisc, empty, unlabelled});
    EXPECT_EQ(texts, (std::vector<std::string>{"sr0 (MOVIE_01)", "sr1 (no hay disco)", "sr2 (no hay disco)"}));
}

} // namespace
