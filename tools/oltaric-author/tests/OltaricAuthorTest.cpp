// oltaric-author runs scripts through the shared library: a one-title script to a folder that
// bd_info reads, a script with an error to ErrorLog.txt and status 1960 with the folder
// untouched, and --dump listing the record with the script's element numbers.
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

std::string Tool() { return testutil::BinDir() + "/oltaric-author"; }

// One audio-only title (a small AC-3 file made beside the script).
std::string OneTitleScript(const std::string& folder) {
    std::string audio = testutil::MakeAc3(std::filesystem::path(folder).parent_path().string() + "/a.ac3");
    return "<?xml version=\"1.0\"?>\n<Authoring>\n"
           "  <BDFolder>" + folder + "</BDFolder>\n"
           "  <Title_Count>1</Title_Count>\n"
           "  <MovieObj_Count>1</MovieObj_Count>\n"
           "  <PlayList_Count>0</PlayList_Count>\n"
           "  <First_Play_MovieObject_ID>0</First_Play_MovieObject_ID>\n"
           "  <TopMenu_MovieObject_ID>0</TopMenu_MovieObject_ID>\n"
           "  <Volume_Type>1</Volume_Type>\n"
           "  <Title><Video_File>placeholder</Video_File></Title>\n"
           "  <Title><Audio_File_0>" + audio + "</Audio_File_0><Option_TV_System>1</Option_TV_System>"
           "<Option_Video_Format>6</Option_Video_Format><Option_Video_Frame_Rate>1</Option_Video_Frame_Rate>"
           "<Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>"
           "<Audio_Language_Code_0>eng</Audio_Language_Code_0>"
           "<Entry_MovieObj_No>0</Entry_MovieObj_No></Title>\n"
           "  <MovieObj/>\n"
           "  <MovieObj><Command_Count>1</Command_Count><Command/><Command>VM_Branch_Play_List,ListID=0</Command>"
           "</MovieObj>\n"
           "</Authoring>\n";
}

} // namespace

TEST(OltaricAuthor, OneTitleScriptGivesAFolderThatBdInfoReads) {
    testutil::TempDir dir;
    std::string script = dir / "job.xml";
    testutil::WriteFile(script, OneTitleScript(dir / "out"));
    auto run = testutil::Run(Tool() + " " + script);
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("status 1001 Authoring starts ..."), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("status 9000 Authoring is completed"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("complete 1000"), std::string::npos) << run.text;
    auto info = testutil::Run("bd_info " + (dir / "out") + " 2>&1");
    EXPECT_NE(info.text.find("First Play supported: yes"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("Top menu supported  : yes"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("HDMV titles         : 1"), std::string::npos) << info.text;
    std::string log = testutil::ReadFile(dir / "out/LogFile.txt");
    EXPECT_NE(log.find("\tExtension data is added to Index - Code 1047\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tCommand - 22 80 00 00 00 00 00 00 00 00 00 00\r\n"), std::string::npos) << log;

    // The whole log against the golden file, with the date, the free space and the folder masked.
    log = std::regex_replace(log, std::regex("\\*\t\t\\d\\d - \\d\\d - \\d{4} -- \\d\\d:\\d\\d:\\d\\d\t  \\*"), "*\t\tDATE\t  *");
    log = std::regex_replace(log, std::regex(": - \\d+ bytes"), ": - FREE bytes");
    for (std::size_t at; (at = log.find(dir.Path())) != std::string::npos;)
        log.replace(at, dir.Path().size(), "DIR");
    std::string golden = std::string(SUITE_SOURCE_DIR) + "/tools/oltaric-author/tests/OneTitleLogFile.txt";
    if (std::getenv("UPDATE_GOLDEN"))
        testutil::WriteFile(golden, log);
    EXPECT_EQ(log, testutil::ReadFile(golden));
}

TEST(OltaricAuthor, ScriptWithAnErrorWritesErrorLogAndTouchesNothing) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir / "out/BDMV");
    testutil::WriteFile(dir / "out/BDMV/index.bdmv", "existing");
    std::string script = dir / "job.xml";
    std::string text = OneTitleScript(dir / "out");
    text.replace(text.find("VM_Branch_Play_List,ListID=0"), 28, "VM_Branch_GoTo");
    testutil::WriteFile(script, text);
    auto run = testutil::Run(Tool() + " " + script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.text.find("status 1960"), std::string::npos) << run.text;
    EXPECT_EQ(testutil::ReadFile(dir / "out/ErrorLog.txt"),
              "***** XML Syntax Error Log *****\r\n\r\n  Syntax Error in VM_Branch_GoTo");
    EXPECT_EQ(testutil::ReadFile(dir / "out/BDMV/index.bdmv"), "existing");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/LogFile.txt"));
}

TEST(OltaricAuthor, DumpShowsThePlaceholderAndTheNumbering) {
    testutil::TempDir dir;
    std::string script = dir / "job.xml";
    testutil::WriteFile(script, OneTitleScript(dir / "out"));
    auto run = testutil::Run(Tool() + " --dump " + script);
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("Title_Count = 1 (script Title elements 1..1; element 0 is the placeholder)"),
              std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("Title[0] (element 1)\n  Video_File = \n  Audio_File[0] = " + (dir / "a.ac3") + "\n"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("placeholder\n"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("Audio_Language_Code[0] = eng (0x00656E67)"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("  Command[0] (element 1) = 22 80 00 00 00 00 00 00 00 00 00 00"), std::string::npos)
        << run.text;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST(OltaricAuthor, UnreadableScriptAndBadArguments) {
    auto run = testutil::Run(Tool() + " /nonexistent/job.xml");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.text.find("status 1958"), std::string::npos) << run.text;
    EXPECT_EQ(testutil::Run(Tool() + " 2>/dev/null").status, 2);
}
