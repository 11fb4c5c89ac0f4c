// The per-user profile settings: where they are kept, defaults, types.
#include "registry/ProfileSettings.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileSettings, ValuesLiveUnderCompanyProgramAndSection) {
    registry::ProfileSettings p;
    p.SetRegistryKey(u"TestCompany");
    p.SetProgramName("ProfileTest");
    ASSERT_TRUE(p.WriteProfileString(u"General", u"Name", u"Versi\u00f3n"));
    ASSERT_TRUE(p.WriteProfileInt("General", "FirstStart", 7));
    const BYTE blob[] = {1, 2, 3};
    ASSERT_TRUE(p.WriteProfileBinary("Devices", "Blob", blob, 3));

    HKEY k = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\TestCompany\\ProfileTest\\General", 0, KEY_READ, &k),
        ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(k, "FirstStart", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    RegCloseKey(k);

    EXPECT_EQ(p.GetProfileString(u"General", u"Name"), u"Versi\u00f3n");
    EXPECT_EQ(p.GetProfileString("General", "Name"), "Versi\xC3\xB3n");
    EXPECT_EQ(p.GetProfileInt(u"General", u"FirstStart", 0), 7u);
    EXPECT_EQ(p.GetProfileBinary("Devices", "Blob"), (std::vector<BYTE>{1, 2, 3}));
}

TEST(ProfileSettings, MissingOrMistypedEntriesGiveTheDefault) {
    registry::ProfileSettings p("TestCompany", "ProfileDefaults");
    EXPECT_EQ(p.GetProfileString("General", "None", "dflt"), "dflt");
    EXPECT_EQ(p.GetProfileInt("General", "None", -1), UINT(-1));
    EXPECT_FALSE(p.GetProfileBinary("General", "None").has_value());
    ASSERT_TRUE(p.WriteProfileString("General", "Text", "12"));
    EXPECT_EQ(p.GetProfileInt("General", "Text", 5), 5u);
    EXPECT_FALSE(p.GetProfileBinary("General", "Text").has_value());
    EXPECT_TRUE(p.DeleteProfileEntry("General", "Text"));
    EXPECT_EQ(p.GetProfileString("General", "Text", "gone"), "gone");
    EXPECT_TRUE(p.DeleteProfileSection("General"));
    EXPECT_FALSE(p.DeleteProfileSection("General"));
}

} // namespace
