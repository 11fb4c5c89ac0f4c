// The job control: the messages and log lines of every end of a job, the script call's error
// paths, cancellation, and the refusal of a second job while one runs. Steps are replaced by
// stubs where a path needs them.
#include "CommandAssembler.h"
#include "JobControl.h"
#include "JobSteps.h"
#include "NavigationFilesAuthor.h"
#include "StatusCodes.h"

#include "TestUtil.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace oltaric;
using namespace std::chrono_literals;

namespace {

struct Posted {
    std::uint32_t message;
    std::uintptr_t wParam;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Posted& p) { return os << "{" << p.message << "," << p.wParam << "}"; }

// Status events as the pairs they are posted in.
std::vector<Posted> Status(std::initializer_list<std::uintptr_t> codes) {
    std::vector<Posted> v;
    for (auto c : codes) {
        v.push_back({WM_BD_STATUS, c});
        v.push_back({BD_MSG_STATUS, c});
    }
    return v;
}
std::vector<Posted> operator+(std::vector<Posted> a, const std::vector<Posted>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool IsFinal(const Posted& p) {
    if (p.message == BD_MSG_COMPLETE)
        return true;
    if (p.message != BD_MSG_STATUS)
        return false;
    switch (p.wParam) {
    case 1954: case 1956: case 1958: case 1960: case 1980: case 1999: case 8800: case 8900:
        return true;
    default:
        return false;
    }
}

class JobControlTest : public ::testing::Test {
protected:
    // The job control is tested with the database step alone as its authoring sequence and no
    // source checks, so that its own events and log lines are all there is.
    void SetUp() override {
        saved_ = TheJobSteps();
        TheJobSteps().verify = [](const CWorker&, const AuthoringJob&) { return 0; };
        TheJobSteps().author = &AuthorNavigationOnly;
        base_ = TheJobSteps();
    }
    void TearDown() override { TheJobSteps() = saved_; }

    std::uint32_t Window() const { return msg::HandleToDword(queue_.Handle()); }

    // Messages until the job's final one (or a timeout).
    std::vector<Posted> Collect() {
        std::vector<Posted> got;
        while (auto m = queue_.Queue().Wait(5000ms)) {
            got.push_back({m->message, m->wParam});
            if (IsFinal(got.back()))
                break;
        }
        return got;
    }

    std::unique_ptr<AuthoringJob> Job(const std::string& folder) {
        auto job = std::make_unique<AuthoringJob>();
        job->Notify_Window = Window();
        std::strncpy(job->BDFolder, folder.c_str(), kPathSize - 1);
        return job;
    }

    JobSteps saved_;
    JobSteps base_;
    msg::MessageQueue queue_;
    testutil::TempDir dir_;
};

std::atomic<bool> gRelease{false};
std::atomic<bool> gEntered{false};

int AuthorUntilAborted(const CWorker& w, const AuthoringJob&) {
    gEntered = true;
    while (!w.Aborted())
        std::this_thread::sleep_for(1ms);
    return 100;
}
int AuthorUntilReleased(const CWorker&, const AuthoringJob&) {
    gEntered = true;
    while (!gRelease)
        std::this_thread::sleep_for(1ms);
    return 0;
}
int AuthorFails(const CWorker& w, const AuthoringJob&) {
    w.PostStatus(1940);
    return 99;
}
int VerifyFails(const CWorker&, const AuthoringJob&) { return 1; }
int ImageSucceeds(const CWorker& w, const ImageRequest&) {
    w.PostStatus(8012);
    return 0;
}

} // namespace

TEST_F(JobControlTest, OneTitleJobRunsTheFullSequence) {
    auto job = Job(dir_.Path());
    job->Title_Count = 1;
    job->MovieObj_Count = 1;
    job->MovieObj[0].Command_Count = 1;
    job->MovieObj[0].Command[0] = NavigationCommand{{0x21, 0x81, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}};
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    auto got = Collect();
    auto want = Status({1001, 1011, 1015, 1021, 1025}) + std::vector<Posted>{{WM_BD_COMPLETE, 0}} +
                Status({8002, 9000}) + std::vector<Posted>{{WM_BD_COMPLETE, 1000}, {BD_MSG_COMPLETE, 1000}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(testutil::ReadFile(dir_ / "LogFile.txt"),
              "\tAuthoring starts ... - Code 1001\r\n"
              "\tBuilding Index file starts ... - Code 1011\r\n"
              "\tBuilding Index file is complete ... - Code 1015\r\n"
              "\tBuilding MovieObject file starts ... - Code 1021\r\n"
              "\tCommand - 21 81 00 00 00 00 00 01 00 00 00 00\r\n"
              "\tBuilding MovieObject file is completed ... - Code 1025\r\n"
              "\tImage file build is not selected - Code 8002\r\n"
              "\tAuthoring is completed - Code 9000\r\n");
    for (const char* f : {"BDMV/index.bdmv", "BDMV/BACKUP/index.bdmv", "BDMV/MovieObject.bdmv",
                          "BDMV/BACKUP/MovieObject.bdmv", "BDMV/STREAM", "BDMV/AUXDATA", "CERTIFICATE/BACKUP"})
        EXPECT_TRUE(std::filesystem::exists(dir_ / f)) << f;
    EXPECT_EQ(testutil::ReadFile(dir_ / "BDMV/index.bdmv"), testutil::ReadFile(dir_ / "BDMV/BACKUP/index.bdmv"));
}

TEST_F(JobControlTest, AbortEndsTheJobWith8900) {
    TheJobSteps().author = &AuthorUntilAborted;
    gEntered = false;
    auto job = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    while (!gEntered)
        std::this_thread::sleep_for(1ms);
    CJobControl::Instance().Abort();
    EXPECT_EQ(Collect(), Status({8900}));
    EXPECT_EQ(testutil::ReadFile(dir_ / "LogFile.txt"), "\tProcess has been terminated by user - Code 8900\r\n");
}

TEST_F(JobControlTest, AbortBeforeAJobIsClearedByItsStart) {
    CJobControl::Instance().Abort();
    auto job = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    auto got = Collect();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (Posted{BD_MSG_COMPLETE, 1000}));
}

TEST_F(JobControlTest, SecondJobWhileOneRunsIsRefused) {
    TheJobSteps().author = &AuthorUntilReleased;
    gRelease = false;
    gEntered = false;
    auto first = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(first.get()), nullptr);
    while (!gEntered)
        std::this_thread::sleep_for(1ms);

    msg::MessageQueue other;
    testutil::TempDir otherDir;
    auto second = std::make_unique<AuthoringJob>();
    second->Notify_Window = msg::HandleToDword(other.Handle());
    std::strcpy(second->BDFolder, otherDir.Path().c_str());
    EXPECT_EQ(CJobControl::Instance().StartAuthoring(second.get()), nullptr);
    CJobControl::Instance().AuthorScript(second->Notify_Window, "/nonexistent.xml");
    auto m1 = other.Queue().Wait(1000ms);
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->wParam, 1956u);
    EXPECT_FALSE(std::filesystem::exists(otherDir / "LogFile.txt"));

    gRelease = true;
    auto got = Collect();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (Posted{BD_MSG_COMPLETE, 1000}));
    // once it has ended, the next job runs
    TheJobSteps() = base_;
    while (other.Queue().TryGet()) {
    }
    ASSERT_NE(CJobControl::Instance().StartAuthoring(second.get()), nullptr);
    std::vector<Posted> secondGot;
    while (auto m = other.Queue().Wait(5000ms)) {
        secondGot.push_back({m->message, m->wParam});
        if (m->message == BD_MSG_COMPLETE || m->message == BD_MSG_STATUS)
            if (IsFinal(secondGot.back()))
                break;
    }
    ASSERT_FALSE(secondGot.empty());
    EXPECT_EQ(secondGot.back(), (Posted{BD_MSG_COMPLETE, 1000}));
}

TEST_F(JobControlTest, FailurePathsEndWithTheirCodeAndLine) {
    struct Case {
        const char* name;
        SourceVerifyStep verify;
        AuthorStep author;
        std::vector<Posted> tail;
        const char* lastLine;
    };
    const Case cases[] = {
        {"verification", &VerifyFails, base_.author, Status({1999}), "\t[ERR] Source verification fails  - Code 1999\r\n"},
        {"authoring", base_.verify, &AuthorFails, Status({1940, 8800}), "\tProcess fails  - Code 8800\r\n"},
        {"no verifier", nullptr, base_.author, Status({1954}), "\t[ERR] Cannot load class object - Code 1954\r\n"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        TheJobSteps().verify = c.verify;
        TheJobSteps().author = c.author;
        auto job = Job(dir.Path());
        ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
        EXPECT_EQ(Collect(), c.tail) << c.name;
        std::string log = testutil::ReadFile(dir / "LogFile.txt");
        ASSERT_GE(log.size(), std::strlen(c.lastLine)) << c.name;
        EXPECT_EQ(log.substr(log.size() - std::strlen(c.lastLine)), c.lastLine) << c.name;
    }
}

TEST_F(JobControlTest, CountAboveCapacityIsRefusedByVerification) {
    auto job = Job(dir_.Path());
    job->Title_Count = 101;
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({1999}));
}

TEST_F(JobControlTest, ImageStepReportsItsSequence) {
    // without an image builder the step cannot be loaded
    TheJobSteps().image = nullptr;
    auto job = Job(dir_.Path());
    job->Image_Build_Flag = 1;
    std::strcpy(job->Image_File, (dir_ / "disc.iso").c_str());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    auto got = Collect();
    auto tail = std::vector<Posted>{{WM_BD_COMPLETE, 0}} + Status({8001, 1954});
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<Posted>(got.end() - std::ptrdiff_t(tail.size()), got.end()), tail);

    // with one: 8001, 8011, its own codes, 8015 and the completion, but no 9000
    TheJobSteps().image = &ImageSucceeds;
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    got = Collect();
    tail = std::vector<Posted>{{WM_BD_COMPLETE, 0}} + Status({8001, 8011, 8012, 8015}) +
           std::vector<Posted>{{WM_BD_COMPLETE, 1000}, {BD_MSG_COMPLETE, 1000}};
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<Posted>(got.end() - std::ptrdiff_t(tail.size()), got.end()), tail);
}

TEST_F(JobControlTest, ImageOnlyBuildLogsBesideTheImage) {
    TheJobSteps().image = nullptr;
    testutil::TempDir imageDir;
    auto job = Job(dir_.Path());
    std::strcpy(job->Image_File, (imageDir / "disc.iso").c_str());
    ASSERT_NE(CJobControl::Instance().StartImage(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({8001, 1954}));
    EXPECT_EQ(testutil::ReadFile(imageDir / "LogFile.txt"),
              "\tImage file build is selected - Code 8001\r\n\t[ERR] Cannot load class object - Code 1954\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BDMV"));
}

TEST_F(JobControlTest, ScriptWithAnErrorLeavesTheFolderUntouched) {
    ASSERT_EQ(std::system(("mkdir -p " + (dir_ / "BDMV/STREAM")).c_str()), 0);
    testutil::WriteFile(dir_ / "BDMV/index.bdmv", "old index");
    testutil::WriteFile(dir_ / "BDMV/STREAM/00000.m2ts", "old clip");
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"<MovieObj_Count>1</MovieObj_Count><MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/>"
         "<Command>VM_Branch_GoTo</Command></MovieObj>",
         "Syntax Error in VM_Branch_GoTo"},
        {"<Title_Count>1</Title_Count><Title/><Title><Button_Count>1</Button_Count><Button/><Button>"
         "<Position>H100</Position></Button></Title>",
         "Syntax Error in DecodePosition Command"},
        {"<Title_Count>101</Title_Count>", "Title_Count is outside 0..100"},
    };
    for (const auto& c : cases) {
        std::string script = dir_ / "job.xml";
        testutil::WriteFile(script, "<Job><BDFolder>" + dir_.Path() + "</BDFolder>" + c.body + "</Job>");
        CJobControl::Instance().AuthorScript(Window(), script.c_str());
        EXPECT_EQ(Collect(), Status({1800, 1960})) << c.body;
        std::string log = testutil::ReadFile(dir_ / "ErrorLog.txt");
        const std::string head = "***** XML Syntax Error Log *****\r\n\r\n  ";
        ASSERT_GT(log.size(), head.size()) << c.body;
        EXPECT_EQ(log.substr(0, head.size()), head);
        if (c.error) {
            EXPECT_EQ(log.substr(head.size()), c.error);
        }
        EXPECT_EQ(testutil::ReadFile(dir_ / "BDMV/index.bdmv"), "old index");
        EXPECT_EQ(testutil::ReadFile(dir_ / "BDMV/STREAM/00000.m2ts"), "old clip");
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / "CERTIFICATE/BACKUP"));
    }
}

TEST_F(JobControlTest, ScriptCallsThatNeverStartAWorker) {
    CJobControl::Instance().AuthorScript(Window(), (dir_ / "missing.xml").c_str());
    EXPECT_EQ(Collect(), Status({1800, 1958}));
    std::string script = dir_ / "job.xml";
    testutil::WriteFile(script, "<Job><BDFolder>relative/out</BDFolder><MovieObj_Count>1</MovieObj_Count>"
                                "<MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/><Command>nope</Command>"
                                "</MovieObj></Job>");
    CJobControl::Instance().AuthorScript(Window(), script.c_str());
    EXPECT_EQ(Collect(), Status({1800, 1980}));
    EXPECT_FALSE(std::filesystem::exists("relative"));
    // a document that does not parse names no folder either
    testutil::WriteFile(script, "<Job><BDFolder>" + dir_.Path() + "</BDFolder><Title_Count>1<Title_Count></Job>");
    CJobControl::Instance().AuthorScript(Window(), script.c_str());
    EXPECT_EQ(Collect(), Status({1800, 1980}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BDMV"));
}

TEST_F(JobControlTest, ScriptStartsTheWorkerOnTheLibrarysRecord) {
    std::string script = dir_ / "job.xml";
    testutil::WriteFile(script, "<Job><BDFolder>" + dir_.Path() + "</BDFolder><Title_Count>1</Title_Count></Job>");
    CJobControl::Instance().AuthorScript(Window(), script.c_str());
    auto got = Collect();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], (Posted{WM_BD_STATUS, 1800}));
    EXPECT_EQ(got.back(), (Posted{BD_MSG_COMPLETE, 1000}));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "BDMV/index.bdmv"));
}

namespace {

// An authoring step that leaves intermediates in its folder and then fails or waits for the cancel.
std::atomic<bool> gWaitForAbort{false};
int AuthorLeavesIntermediates(const CWorker& w, const AuthoringJob& job) {
    for (const char* name : {"AUD.MPG", "00000.EP", "BDMV/STREAM/00000.m2ts"})
        testutil::WriteFile(std::string(job.BDFolder) + "/" + name, "partial");
    gEntered = true;
    while (gWaitForAbort && !w.Aborted())
        std::this_thread::sleep_for(1ms);
    return gWaitForAbort ? 100 : 99;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(JobControlTest, FailedOrCancelledJobsLeaveTheFolderAsItWas) {
    testutil::WriteFile(dir_ / "keep.txt", "the user's own file");
    auto good = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(good.get()), nullptr);
    auto first = Collect();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.back(), (Posted{BD_MSG_COMPLETE, 1000}));
    std::filesystem::remove(dir_ / "LogFile.txt");
    const auto before = Names(dir_.Path());
    const std::string index = testutil::ReadFile(dir_ / "BDMV/index.bdmv");
    ASSERT_FALSE(index.empty());

    struct Case {
        const char* name;
        bool waitForAbort;
        std::uintptr_t final;
    };
    for (const Case& c : {Case{"failure", false, 8800}, Case{"cancel", true, 8900}}) {
        TheJobSteps().author = &AuthorLeavesIntermediates;
        gWaitForAbort = c.waitForAbort;
        gEntered = false;
        auto job = Job(dir_.Path());
        ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
        while (!gEntered)
            std::this_thread::sleep_for(1ms);
        if (c.waitForAbort)
            CJobControl::Instance().Abort();
        auto got = Collect();
        ASSERT_FALSE(got.empty()) << c.name;
        EXPECT_EQ(got.back(), (Posted{BD_MSG_STATUS, c.final})) << c.name;
        std::filesystem::remove(dir_ / "LogFile.txt");
        EXPECT_EQ(Names(dir_.Path()), before) << c.name;
        EXPECT_EQ(testutil::ReadFile(dir_ / "BDMV/index.bdmv"), index) << c.name;
        EXPECT_EQ(testutil::ReadFile(dir_ / "keep.txt"), "the user's own file") << c.name;
    }
}

TEST_F(JobControlTest, AWorkingFolderOfACrashedRunIsRemovedAndItsDiscPutBack) {
    // a run that crashed between moving the old disc aside and moving the new one in
    const std::string crashed = dir_ / ".oltaric-work-999999999";
    std::filesystem::create_directories(crashed + "/old-BDMV/PLAYLIST");
    std::filesystem::create_directories(crashed + "/BDMV/STREAM");
    testutil::WriteFile(crashed + "/old-BDMV/index.bdmv", "the disc that was there");
    testutil::WriteFile(crashed + "/AUD.MPG", "partial");
    TheJobSteps().verify = &VerifyFails;
    auto job = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({1999}));
    EXPECT_FALSE(std::filesystem::exists(crashed));
    EXPECT_EQ(testutil::ReadFile(dir_ / "BDMV/index.bdmv"), "the disc that was there");
}

TEST_F(JobControlTest, ARecordWhoseReferencesPointNowhereIsRefused) {
    auto job = Job(dir_.Path());
    job->Title_Count = 1;
    job->MovieObj_Count = 1;
    job->PlayList_Count = 1;
    job->PlayList[0].PlayItem_Count = 1;
    job->PlayList[0].PlayItem[0].PlayItem_Link_Title_No = 2;
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({1999}));
    std::string log = testutil::ReadFile(dir_ / "LogFile.txt");
    EXPECT_EQ(log, "\t[ERR] PlayList 1 PlayItem 1 PlayItem_Link_Title_No is 2, outside 0..0 (Title_Count)\r\n"
                   "\t[ERR] Source verification fails  - Code 1999\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BDMV"));
}

TEST_F(JobControlTest, ARecordWhoseButtonJumpsNowhereIsRefused) {
    auto job = Job(dir_.Path());
    job->Title_Count = 3;
    AuthoringTitle& menu = job->Title[0];
    menu.Default_Button_Selected = 1;
    menu.Default_Button_Activated = 255;
    menu.Button_Count = 2;
    for (int b = 0; b < 2; ++b) {
        AuthoringButton& k = menu.Button[b];
        k.Button_ID = std::uint16_t(b + 1);
        k.Adjacent_Upper = k.Adjacent_Lower = k.Adjacent_Left = k.Adjacent_Right = 255;
        k.Normal_Button_Image_ID_First = k.Normal_Button_Image_ID_Last = 255;
        k.Selected_Button_Image_ID_First = k.Selected_Button_Image_ID_Last = 255;
        k.Activated_Button_Image_ID_First = k.Activated_Button_Image_ID_Last = 255;
        k.Selected_Button_Sound_ID = k.Activated_Button_Sound_ID = 255;
        k.Command_Count = 1;
        ASSERT_EQ(AssembleCommand(b == 0 ? "VM_Branch_JumpTitle,TitleID=1" : "VM_Branch_JumpTitle,TitleID=7",
                                  k.Command[0]), "");
    }
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({1999}));
    EXPECT_EQ(testutil::ReadFile(dir_ / "LogFile.txt"),
              "\t[ERR] Title 0, Button 2: VM_Branch_JumpTitle names title 7; titles are 0 to 2\r\n"
              "\t[ERR] Source verification fails  - Code 1999\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BDMV"));
}

TEST_F(JobControlTest, AFailedSequenceNamesItsFirstErrorAsTheReason) {
    TheJobSteps().author = &AuthorFails;
    auto job = Job(dir_.Path());
    ASSERT_NE(CJobControl::Instance().StartAuthoring(job.get()), nullptr);
    EXPECT_EQ(Collect(), Status({1940, 8800}));
    EXPECT_EQ(testutil::ReadFile(dir_ / "LogFile.txt"),
              "\t[ERR] Stream building is terminated due to errors - Code 1940\r\n"
              "\t[ERR] the authoring stopped at: Stream building is terminated due to errors (status 1940)\r\n"
              "\tProcess fails  - Code 8800\r\n");
}
