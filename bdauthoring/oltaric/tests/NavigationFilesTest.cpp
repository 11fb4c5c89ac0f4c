// index.bdmv and MovieObject.bdmv: sizes and bytes of the small cases, and folders read by
// libbluray (bd_info, bdcheck) including the execution of first-play commands by its HDMV VM.
#include "AuthoringJob.h"
#include "CommandAssembler.h"
#include "DatabaseBuffer.h"
#include "IndexWriter.h"
#include "MovieObjectWriter.h"
#include "NavigationFilesAuthor.h"
#include "BDFolderTree.h"
#include "StatusCodes.h"

#include "TestUtil.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace oltaric;
using namespace std::chrono_literals;

namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

std::vector<std::uint8_t> WriteIndex(const IndexTable& t, std::uint32_t window = 0, LogFile* log = nullptr) {
    std::vector<std::uint8_t> buffer(kDatabaseBufferSize, 0);
    CIndexWriter w;
    w.m_hNotifyWnd = window;
    w.m_pLog = log;
    w.m_pTable = &t;
    buffer.resize(w.Write(buffer));
    return buffer;
}

// A job whose first play runs movie object 0 with the given commands, and one title.
std::unique_ptr<AuthoringJob> OneTitleJob(const std::string& folder, std::initializer_list<const char*> commands) {
    auto job = std::make_unique<AuthoringJob>();
    std::strcpy(job->BDFolder, folder.c_str());
    job->Title_Count = 1;
    job->Volume_Type = 1;
    job->MovieObj_Count = 1;
    for (const char* c : commands)
        EXPECT_EQ(AssembleCommand(c, job->MovieObj[0].Command[job->MovieObj[0].Command_Count++]), "") << c;
    return job;
}

} // namespace

TEST(IndexWriter, SizesAndAddressesOfTheSmallCases) {
    IndexTable t{};
    t.FirstPlayObjectType = 1;
    t.TopMenuObjectType = 1;
    auto none = WriteIndex(t);
    EXPECT_EQ(none.size(), 108u);
    EXPECT_EQ(Be32(none, 8), 78u);
    EXPECT_EQ(Be32(none, 12), 0u);
    EXPECT_EQ(std::string(none.begin(), none.begin() + 8), "INDX0200");
    EXPECT_EQ(std::string(none.begin() + 46, none.begin() + 61), "PYRRHENWORKSHOP");
    for (std::size_t i = 61; i < 78; ++i)
        EXPECT_EQ(none[i], 0) << i;

    for (int flag : {0, 2}) {
        t.ExtensionFlag = flag;
        EXPECT_EQ(WriteIndex(t).size(), 108u) << flag;
    }
}

TEST(IndexWriter, OneTitleWithExtensionAndItsStatus) {
    msg::MessageQueue q;
    testutil::TempDir dir;
    LogFile log;
    ASSERT_TRUE(log.Open(dir / "log.txt"));
    IndexTable t{};
    t.TitleCount = 1;
    t.TitleObjectType[0] = 1;
    t.TitleMovieObjectId[0] = 0x0123;
    t.FirstPlayObjectType = 1;
    t.FirstPlayMovieObjectId = 0x0201;
    t.TopMenuObjectType = 1;
    t.TopMenuMovieObjectId = 7;
    t.ExtensionFlag = 1;
    auto b = WriteIndex(t, msg::HandleToDword(q.Handle()), &log);
    log.Close();
    ASSERT_EQ(b.size(), 526u);
    EXPECT_EQ(Be32(b, 12), 120u);
    EXPECT_EQ(Be32(b, 78), 38u);                        // Indexes() length
    EXPECT_EQ(b[82], 0x40);                             // first playback HDMV
    EXPECT_EQ(b[88], 0x02);                             // its object number keeps its high byte
    EXPECT_EQ(b[89], 0x01);
    EXPECT_EQ(b[94], 0x40);                             // top menu HDMV
    EXPECT_EQ(b[98], 0x40);                             // interactive
    EXPECT_EQ(b[100], 0x00);                            // its object number is one byte
    EXPECT_EQ(b[101], 7);
    EXPECT_EQ(b[106], 0);                               // number_of_Titles
    EXPECT_EQ(b[107], 1);
    EXPECT_EQ(b[108], 0x40);
    EXPECT_EQ(b[114], 0x01);                            // title's movie object
    EXPECT_EQ(b[115], 0x23);
    EXPECT_EQ(Be32(b, 120), 402u);                      // ExtensionData length
    EXPECT_EQ(std::string(b.begin() + 144, b.begin() + 148), "IDEX");
    EXPECT_EQ(std::string(b.begin() + 516, b.begin() + 521), "00000");
    EXPECT_EQ(b[521], 1);
    auto m1 = q.Queue().Wait(1000ms);
    auto m2 = q.Queue().Wait(1000ms);
    ASSERT_TRUE(m1 && m2);
    EXPECT_EQ(m1->message, WM_BD_STATUS);
    EXPECT_EQ(m1->wParam, 1047u);
    EXPECT_EQ(m2->message, BD_MSG_STATUS);
    EXPECT_EQ(testutil::ReadFile(dir / "log.txt"), "\tExtension data is added to Index - Code 1047\r\n");
}

TEST(MovieObjectWriter, SizesFlagsAndLogLines) {
    testutil::TempDir dir;
    LogFile log;
    ASSERT_TRUE(log.Open(dir / "log.txt"));
    std::vector<std::uint8_t> buffer(kDatabaseBufferSize, 0);
    CMovieObjectWriter none;
    EXPECT_EQ(none.Write(buffer), 50u);

    auto m = std::make_unique<AuthoringMovieObject>();
    m->Resume_Intention_Flag = 1;
    m->Menu_Call_Mask = 2; // bit 0 clear: no bit
    m->Title_Search_Mask = 1;
    m->Command_Count = 1;
    ASSERT_EQ(AssembleCommand("VM_Branch_JumpTitle,TitleID=0", m->Command[0]), "");
    CMovieObjectWriter one;
    one.m_pLog = &log;
    one.m_MovieObjectCount = 1;
    one.m_pMovieObject[0] = m.get();
    std::fill(buffer.begin(), buffer.end(), 0);
    ASSERT_EQ(one.Write(buffer), 66u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 8), "MOBJ0100");
    EXPECT_EQ(Be32(buffer, 40), 22u);
    EXPECT_EQ(buffer[48], 0);
    EXPECT_EQ(buffer[49], 1);
    EXPECT_EQ(buffer[50], 0xA0);
    EXPECT_EQ(buffer[53], 1);
    EXPECT_EQ(buffer[54], 0x21);
    log.Close();
    EXPECT_EQ(testutil::ReadFile(dir / "log.txt"), "\tCommand - 21 81 00 00 00 00 00 01 00 00 00 00\r\n");
}

TEST(NavigationFiles, LibblurayReadsTheIndexOfAOneTitleJob) {
    testutil::TempDir dir;
    ASSERT_EQ(CreateBDFolderTree(dir.Path(), true), 0);
    auto job = OneTitleJob(dir.Path(), {"VM_Branch_JumpTitle,TitleID=0"});
    CWorker worker;
    ASSERT_EQ(WriteNavigationFiles(worker, *job), 0);
    auto info = testutil::Run("bd_info " + dir.Path() + " 2>&1");
    EXPECT_NE(info.text.find("First Play supported: yes"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("Top menu supported  : yes"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("HDMV titles         : 1"), std::string::npos) << info.text;
    EXPECT_NE(info.text.find("PYRRHENWORKSHOP"), std::string::npos) << info.text;
    auto mobj = testutil::Run(testutil::BinDir() + "/bdcheck mobj " + (dir / "BDMV/MovieObject.bdmv"));
    EXPECT_EQ(mobj.text, "mobj=ok\n");
    auto backup = testutil::Run(testutil::BinDir() + "/bdcheck mobj " + (dir / "BDMV/BACKUP/MovieObject.bdmv"));
    EXPECT_EQ(backup.text, "mobj=ok\n");
}

// libbluray's HDMV VM executes the first-play object and traces each command it disassembles.
TEST(NavigationFiles, FirstPlayCommandsAreExecutedByLibbluray) {
    const struct {
        const char* command;
        const char* trace;
    } cases[] = {
        {"VM_Branch_JumpTitle,TitleID=0", "JUMP_TITLE 1"},
        {"VM_Set_Move,GPR_No_Destination=2,Source_Value=5000", " move r2 , 5000"},
        {"VM_Set_Add,GPR_No_Destination=3,Source_Value=70000", " add r3 , 70000"},
        {"VM_Compare_EQ,REG_Flag_Operand1=1,GPR_No_Operand1=2,Value_Operand2=5000",
         " eq r2 , 5000"},
        {"VM_Branch_Play_List,ListID=0", "PLAY_PL 0"},
        {"VM_SetSystem_Set_Audio_Stream,AudioNo=2", "SET_STREAM"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        ASSERT_EQ(CreateBDFolderTree(dir.Path(), true), 0);
        auto job = OneTitleJob(dir.Path(), {c.command});
        CWorker worker;
        ASSERT_EQ(WriteNavigationFiles(worker, *job), 0);
        auto out = testutil::Run("BD_DEBUG_MASK=0x1000 " + testutil::BinDir() + "/bdcheck play " + dir.Path() +
                                 " 30 2>&1 | grep hdmv_vm | head -20");
        std::string flat;
        for (char ch : out.text) {
            bool space = ch == ' ' || ch == '\t';
            if (!space || (!flat.empty() && flat.back() != ' '))
                flat += space ? ' ' : ch;
        }
        EXPECT_NE(flat.find(c.trace), std::string::npos) << c.command << "\n" << out.text;
    }
}
