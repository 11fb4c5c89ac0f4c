// The authoring script reader: numbering from 1 after the placeholder element 0, counts that
// bound what is read, language codes, numbers in the C locale, and refused texts.
#include "ScriptReader.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

using namespace oltaric;

namespace {

struct Read {
    std::unique_ptr<AuthoringJob> job = std::make_unique<AuthoringJob>();
    std::string error;
};

Read ReadBody(const std::string& body) {
    testutil::TempDir dir;
    std::string path = dir / "s.xml";
    testutil::WriteFile(path, "<Authoring>" + body + "</Authoring>");
    Read r;
    CScriptReader reader;
    r.error = reader.ReadScript(path, *r.job);
    return r;
}

} // namespace

TEST(ScriptReader, ElementZeroIsAPlaceholder) {
    auto one = ReadBody("<Title_Count>1</Title_Count><Title><Video_File>/a.m2v</Video_File></Title>");
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.job->Title_Count, 1);
    EXPECT_STREQ(one.job->Title[0].Video_File, "");
    auto two = ReadBody("<Title_Count>1</Title_Count><Title><Video_File>/a.m2v</Video_File></Title>"
                        "<Title><Video_File>/b.m2v</Video_File><Entry_MovieObj_No>3</Entry_MovieObj_No></Title>");
    ASSERT_EQ(two.error, "");
    EXPECT_STREQ(two.job->Title[0].Video_File, "/b.m2v");
    EXPECT_EQ(two.job->Title[0].Entry_MovieObj_No, 3);
}

TEST(ScriptReader, CommandCountsBoundTheCommandsRead) {
    auto r = ReadBody("<Title_Count>1</Title_Count><Title/><Title><Button_Count>1</Button_Count><Button/><Button>"
                      "<Button_ID>4</Button_ID><Position>H=100,V=200</Position><Adjacent>Upper=2,Lower=3</Adjacent>"
                      "<Normal_Button_Image_ID>1</Normal_Button_Image_ID><Command_Count>2</Command_Count>"
                      "<Command>VM_Branch_Nop</Command><Command>VM_Branch_JumpTitle,TitleID=0</Command>"
                      "<Command>VM_Set_Add,GPR_No_Destination=2,Source_Value=5</Command></Button></Title>"
                      "<MovieObj_Count>1</MovieObj_Count><MovieObj/><MovieObj><Resume_Intention_Flag>1"
                      "</Resume_Intention_Flag><Command_Count>0</Command_Count><Command>bad</Command></MovieObj>");
    ASSERT_EQ(r.error, "");
    const AuthoringButton& b = r.job->Title[0].Button[0];
    EXPECT_EQ(b.Button_ID, 4);
    EXPECT_EQ(b.Button_Numeric_Select_Value, 0xFFFF);
    EXPECT_EQ(b.Position_Horizontal, 100);
    EXPECT_EQ(b.Position_Vertical, 200);
    EXPECT_EQ(b.Adjacent_Upper, 2);
    EXPECT_EQ(b.Adjacent_Lower, 3);
    EXPECT_EQ(b.Normal_Button_Image_ID_First, 1);
    EXPECT_EQ(b.Normal_Button_Image_ID_Last, 1);
    EXPECT_EQ(b.Command_Count, 2);
    EXPECT_EQ(b.Command[0].bytes[0], 0x21);
    EXPECT_EQ(b.Command[1].bytes[0], 0x50);
    EXPECT_EQ(r.job->MovieObj[0].Resume_Intention_Flag, 1);
    EXPECT_EQ(r.job->MovieObj[0].Command_Count, 0);
}

TEST(ScriptReader, ButtonSoundsLanguagesAndNumbers) {
    auto r = ReadBody("<Button_Sound_File_Count>3</Button_Sound_File_Count>"
                      "<Button_Sound_File0>/s0.wav</Button_Sound_File0><Button_Sound_File1>/s1.wav</Button_Sound_File1>"
                      "<Button_Sound_File2>/s2.wav</Button_Sound_File2><Button_Sound_File3>/s3.wav</Button_Sound_File3>"
                      "<Title_Count>1</Title_Count><Title/><Title><Audio_Language_Code_0>english</Audio_Language_Code_0>"
                      "<PG_Language_Code_1>e</PG_Language_Code_1><fIG_Duration_0>2.5</fIG_Duration_0>"
                      "<Button_Image_Count>2</Button_Image_Count><Button_Image>/p0.bmp</Button_Image>"
                      "<Button_Image>/p1.bmp</Button_Image><Button_Image>/p2.bmp</Button_Image></Title>"
                      "<PlayList_Count>1</PlayList_Count><PlayList/><PlayList><PlayItem_Count>1</PlayItem_Count>"
                      "<PlayItem/><PlayItem><PlayItem_Link_Title_No>2.9</PlayItem_Link_Title_No>"
                      "<Still_Time> 7</Still_Time></PlayItem><Chapter_Mark_Count>1</Chapter_Mark_Count><Chapter/>"
                      "<Chapter><Mark>12.25</Mark><PlayItem_No>0</PlayItem_No></Chapter></PlayList>"
                      "<Image_Build_Flag>1</Image_Build_Flag><Image_File>/x.iso</Image_File><Disc_Type>1</Disc_Type>");
    ASSERT_EQ(r.error, "");
    EXPECT_STREQ(r.job->Button_Sound_File[2], "/s2.wav");
    EXPECT_STREQ(r.job->Button_Sound_File[3], "");
    const AuthoringTitle& t = r.job->Title[0];
    EXPECT_EQ(t.Audio_Language_Code[0], 0x00656E67u);
    EXPECT_EQ(t.PG_Language_Code[1], std::uint32_t('e') * 65536u);
    EXPECT_EQ(t.PG_Language_Code[0], 0u);
    EXPECT_DOUBLE_EQ(t.fIG_Duration[0], 2.5);
    EXPECT_EQ(t.Button_Image_Count, 2);
    EXPECT_STREQ(t.Button_Image[0].Button_Image, "/p1.bmp");
    EXPECT_EQ(t.Button_Image[0].Image_Number, 0);
    EXPECT_STREQ(t.Button_Image[1].Button_Image, "/p2.bmp");
    EXPECT_EQ(t.Button_Image[1].Image_Number, 1);
    const AuthoringPlayList& p = r.job->PlayList[0];
    EXPECT_EQ(p.PlayItem[0].PlayItem_Link_Title_No, 2);
    EXPECT_EQ(p.PlayItem[0].Still_Time, 7);
    EXPECT_DOUBLE_EQ(p.Mark[0], 12.25);
    EXPECT_EQ(r.job->Image_Build_Flag, 1);
    EXPECT_STREQ(r.job->Image_File, "/x.iso");
    EXPECT_EQ(r.job->Disc_Type, 1);
}

TEST(ScriptReader, NumbersIgnoreTheUsersLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    testutil::TempDir locales;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // build one for this test when none is installed
        if (testutil::Run("localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8") + " >/dev/null 2>&1").status != 0)
            GTEST_SKIP() << "no locale with a decimal comma available";
        setenv("LOCPATH", locales.Path().c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale with a decimal comma available";
    }
    EXPECT_NE(std::atof("2.5"), 2.5); // the C library itself now reads a decimal comma
    auto r = ReadBody("<Title_Count>1</Title_Count><Title/><Title><fIG_Duration_0>2.5</fIG_Duration_0></Title>");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(r.job->Title[0].fIG_Duration[0], 2.5);
}

TEST(ScriptReader, AtoiAndAtofRules) {
    EXPECT_EQ(ScriptAtoi("  42abc"), 42);
    EXPECT_EQ(ScriptAtoi("-7"), -7);
    EXPECT_EQ(ScriptAtoi("x"), 0);
    EXPECT_DOUBLE_EQ(ScriptAtof(" +1.5e1"), 15.0);
    EXPECT_DOUBLE_EQ(ScriptAtof("3,5"), 3.0);
    EXPECT_DOUBLE_EQ(ScriptAtof(""), 0.0);
}

TEST(ScriptReader, RefusedScripts) {
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"<MovieObj_Count>1</MovieObj_Count><MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/>"
         "<Command>VM_Branch_Jump</Command></MovieObj>",
         "-1"},
        {"<MovieObj_Count>1</MovieObj_Count><MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/>"
         "</MovieObj>",
         "-1"},
        {"<Title_Count>1</Title_Count><Title/><Title><Button_Count>1</Button_Count><Button/><Button>"
         "<Adjacent>Upper</Adjacent></Button></Title>",
         "Syntax Error in DecodeAdjacent Command"},
        {"<Title_Count>101</Title_Count>", "Title_Count is outside 0..100"},
        {"<MovieObj_Count>1</MovieObj_Count><MovieObj/><MovieObj><Command_Count>321</Command_Count></MovieObj>",
         "Command_Count is outside 0..320"},
        // counts are whole numbers, compared before they are cut to the field's width
        {"<PlayList_Count>abc</PlayList_Count>", "PlayList_Count \"abc\" is not a number"},
        {"<Title_Count>2 titles</Title_Count>", "Title_Count \"2 titles\" is not a number"},
        {"<Title_Count>300</Title_Count>", "Title_Count is outside 0..100"},
        {"<Button_Sound_File_Count>33</Button_Sound_File_Count>", "Button_Sound_File_Count is outside 0..32"},
        {"<PlayList_Count>1</PlayList_Count><PlayList/><PlayList><PlayItem_Count>x</PlayItem_Count></PlayList>",
         "PlayItem_Count \"x\" is not a number"},
        {"<PlayList_Count>1</PlayList_Count><PlayList/><PlayList><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
         "<PlayItem><Connection_Condition>0</Connection_Condition></PlayItem></PlayList>",
         "PlayList 1 PlayItem 1 Connection_Condition is \"0\", not one of 1, 5, 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBody(c.body).error, c.error) << c.body;
    EXPECT_EQ(ReadBody("<BDFolder>/" + std::string(300, 'a') + "</BDFolder>").error,
              "Text of BDFolder is longer than 259 characters");
    EXPECT_NE(ReadBody("<a>").error, "");

    CScriptReader reader;
    auto job = std::make_unique<AuthoringJob>();
    EXPECT_EQ(reader.ReadScript("/nonexistent/s.xml", *job), "Failed to load the Document Pointer");
}

TEST(ScriptReader, CountsWithBlanksAndALeftOutConnectionCondition) {
    auto r = ReadBody("<Title_Count> 1 </Title_Count><PlayList_Count>\n2\n</PlayList_Count><PlayList/>"
                      "<PlayList><PlayItem_Count>2</PlayItem_Count><PlayItem/><PlayItem/>"
                      "<PlayItem><Connection_Condition>5</Connection_Condition></PlayItem></PlayList>");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.job->Title_Count, 1);
    EXPECT_EQ(r.job->PlayList_Count, 2);
    // left out, a play item is not seamless (1); an absent playlist's items are not read at all
    EXPECT_EQ(r.job->PlayList[0].PlayItem[0].Connection_Condition, 1);
    EXPECT_EQ(r.job->PlayList[0].PlayItem[1].Connection_Condition, 5);
    EXPECT_EQ(r.job->PlayList[1].PlayItem_Count, 0);
}
