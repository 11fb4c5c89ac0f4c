// oltaric-author runs scripts through the shared library: a one-title script to a folder that
// bd_info reads, a script with an error to ErrorLog.txt and status 1960 with the folder
// untouched, and --dump listing the record with the script's element numbers.
#include "MuxTestSupport.h"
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
           "  <PlayList_Count>1</PlayList_Count>\n"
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
           "  <PlayList/>\n"
           "  <PlayList><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
           "<PlayItem><PlayItem_Link_Title_No>0</PlayItem_Link_Title_No></PlayItem></PlayList>\n"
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

namespace {

const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 2 -c:v mpeg2video -b:v 20M "
                           "-maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=3:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

std::string TitleElement(const std::string& video, const std::string& audio) {
    return "  <Title><Video_File>" + video + "</Video_File><Audio_File_0>" + audio +
           "</Audio_File_0><Option_TV_System>1</Option_TV_System><Option_Video_Format>6</Option_Video_Format>"
           "<Option_Video_Frame_Rate>1</Option_Video_Frame_Rate><Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>"
           "<Audio_Language_Code_0>eng</Audio_Language_Code_0></Title>\n";
}

std::string PlayListElement(int clip, bool chapters) {
    std::string s = "  <PlayList><PlayList_Playback_Type>1</PlayList_Playback_Type><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
                    "<PlayItem><PlayItem_Link_Title_No>" + std::to_string(clip) +
                    "</PlayItem_Link_Title_No><Connection_Condition>1</Connection_Condition></PlayItem>";
    if (chapters)
        s += "<Chapter_Mark_Count>2</Chapter_Mark_Count><Chapter/><Chapter><Mark>0</Mark></Chapter>"
             "<Chapter><Mark>1.0</Mark></Chapter>";
    return s + "</PlayList>\n";
}

} // namespace

// A script of four titles (FFmpeg transport stream, DVD program stream, FFmpeg m2ts, a long
// AC-3 file) through the library's worker: bd_info, bd_list_titles and ffprobe's bluray reader.
TEST(OltaricAuthor, TransportProgramSourcePacketAndAudioTitles) {
    std::string m2v = muxtest::Fixture("mpeg2-p.m2v", kMpeg2), ac3 = muxtest::Fixture("sine.ac3", kAc3);
    std::string ts = muxtest::Fixture("mpeg2-ac3.ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + m2v + "' -i '" +
                                                          ac3 + "' -map 0 -map 1 -c copy -f mpegts {out}");
    std::string vob = muxtest::Fixture("mpeg2-ac3.vob", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + m2v + "' -i '" +
                                                            ac3 + "' -map 0 -map 1 -c copy -f dvd {out}");
    std::string m2ts = muxtest::Fixture("mpeg2-ac3.m2ts", "ffmpeg -v error -y -fflags +genpts -r 24000/1001 -i '" + m2v +
                                                              "' -i '" + ac3 + "' -map 0 -map 1 -c copy -f mpegts "
                                                              "-mpegts_m2ts_mode 1 -muxrate 48M {out}");
    std::string longAudio = muxtest::Fixture("sine-181s.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=181:r=48000 "
                                                              "-ac 2 -c:a ac3 -b:a 96k -f ac3 {out}");
    testutil::TempDir dir;
    std::string out = dir / "out";
    std::string script = "<?xml version=\"1.0\"?>\n<Authoring>\n  <BDFolder>" + out +
                         "</BDFolder>\n  <Title_Count>4</Title_Count>\n  <MovieObj_Count>1</MovieObj_Count>\n"
                         "  <PlayList_Count>4</PlayList_Count>\n  <Volume_Type>1</Volume_Type>\n  <Title/>\n" +
                         TitleElement(ts, "") + TitleElement(vob, "") + TitleElement(m2ts, "") + TitleElement("", longAudio) +
                         "  <MovieObj/>\n  <MovieObj><Command_Count>1</Command_Count><Command/>"
                         "<Command>VM_Branch_Play_List,ListID=0</Command></MovieObj>\n  <PlayList/>\n" +
                         PlayListElement(0, true) + PlayListElement(1, false) + PlayListElement(2, true) +
                         PlayListElement(3, false) + "</Authoring>\n";
    testutil::WriteFile(dir / "job.xml", script);
    auto run = testutil::Run(Tool() + " " + (dir / "job.xml"));
    ASSERT_EQ(run.status, 0) << run.text << testutil::ReadFile(out + "/LogFile.txt");

    std::string info = testutil::Run("bd_info '" + out + "' 2>&1").text;
    EXPECT_NE(info.find("HDMV titles         : 4"), std::string::npos) << info;
    std::string list = testutil::Run("bd_list_titles -a -l '" + out + "' 2>&1").text;
    for (const char* playlist : {"00000.mpls", "00001.mpls", "00002.mpls", "00003.mpls"})
        EXPECT_NE(list.find(playlist), std::string::npos) << playlist << "\n" << list;
    EXPECT_NE(list.find("chapters:   2"), std::string::npos) << list;
    EXPECT_NE(list.find("V:1 A:1"), std::string::npos) << list;
    std::string probe = testutil::Run("ffprobe -v error -playlist 3 -show_entries stream=codec_name -of csv=p=0 "
                                      "'bluray:" + out + "' 2>/dev/null").text;
    EXPECT_NE(probe.find("ac3"), std::string::npos) << probe;
    std::string log = testutil::ReadFile(out + "/LogFile.txt");
    EXPECT_NE(log.find("Input video is transport stream (TS)"), std::string::npos) << log;
    EXPECT_NE(log.find("Input stream is VOB/MPG"), std::string::npos) << log;
    EXPECT_NE(log.find("Input video is Source Packetized stream (M2TS)"), std::string::npos) << log;
}

TEST(OltaricAuthor, TitleWithoutUsableInputStopsAtTheVerification) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "notes.txt", std::string(500, 'x'));
    std::string out = dir / "out";
    testutil::WriteFile(dir / "job.xml", "<?xml version=\"1.0\"?>\n<Authoring><BDFolder>" + out +
                                             "</BDFolder><Title_Count>1</Title_Count><Title/><Title><Video_File>" +
                                             (dir / "notes.txt") + "</Video_File></Title></Authoring>\n");
    auto run = testutil::Run(Tool() + " " + (dir / "job.xml"));
    EXPECT_EQ(run.status, 1) << run.text;
    EXPECT_NE(run.text.find("status 1999"), std::string::npos) << run.text;
    std::string log = testutil::ReadFile(out + "/LogFile.txt");
    EXPECT_NE(log.find("\t\t\t[WARNING] Video stream or image folder was not found\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n\t\t\t[ERROR] No valid video/audio stream was found in Title 0\r\n"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(out + "/BDMV/index.bdmv"));
}
