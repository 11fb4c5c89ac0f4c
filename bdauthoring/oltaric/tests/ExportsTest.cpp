// The exported C functions of the shared library, called as a program would call them.
#include "Oltaric.h"
#include "StatusCodes.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The wParam of every BD_MSG_STATUS and BD_MSG_COMPLETE until the job's end.
std::vector<std::uintptr_t> Finals(msg::MessageQueue& q) {
    std::vector<std::uintptr_t> got;
    while (auto m = q.Queue().Wait(5000ms)) {
        if (m->message == oltaric::BD_MSG_COMPLETE) {
            got.push_back(m->wParam);
            break;
        }
        if (m->message == oltaric::BD_MSG_STATUS) {
            got.push_back(m->wParam);
            if (m->wParam == 1954 || m->wParam == 8800 || m->wParam == 8900 || m->wParam == 1999)
                break;
        }
    }
    return got;
}

} // namespace

TEST(Exports, TheEightNamesAreExported) {
    void* self = dlopen(nullptr, RTLD_NOW);
    for (const char* name : {"fuAbort", "fuAbort_BD", "fuAuthor", "fuAuthor_Script", "fuAuthor_Script_BD", "fuImage",
                             "fuImage_Script_BD", "fuStatus"})
        EXPECT_NE(dlsym(self, name), nullptr) << name;
    // internal classes stay inside the library
    EXPECT_EQ(dlsym(self, "_ZN7oltaric11CJobControl8InstanceEv"), nullptr);
}

TEST(Exports, CallerRecordJobAbortBeforeAndStatusWord) {
    EXPECT_EQ(fuStatus(), 0);
    fuAbort_BD(); // before any job: the next start clears it
    msg::MessageQueue q;
    testutil::TempDir dir;
    auto job = std::make_unique<oltaric::AuthoringJob>();
    job->Notify_Window = msg::HandleToDword(q.Handle());
    std::strcpy(job->BDFolder, dir.Path().c_str());
    job->Title_Count = 1;
    std::strcpy(job->Title[0].Audio_File[0], testutil::MakeAc3(dir / "a.ac3").c_str());
    job->Title[0].Option_TV_System = 1;
    job->Title[0].Option_Video_Format = 6;
    job->Title[0].Option_Video_Frame_Rate = 1;
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    ASSERT_NE(fuAuthor(job.get()), nullptr);
    auto got = Finals(q);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), 1000u);
    EXPECT_TRUE(std::filesystem::exists(dir / "BDMV/BACKUP/index.bdmv"));
    EXPECT_EQ(fuStatus(), 0);
}

TEST(Exports, ImageOfAFolderWithoutBdmvFails) {
    msg::MessageQueue q;
    testutil::TempDir dir;
    auto job = std::make_unique<oltaric::AuthoringJob>();
    job->Notify_Window = msg::HandleToDword(q.Handle());
    std::strcpy(job->BDFolder, dir.Path().c_str());
    std::strcpy(job->Image_File, (dir / "disc.iso").c_str());
    ASSERT_NE(fuImage(job.get()), nullptr);
    EXPECT_EQ(Finals(q), (std::vector<std::uintptr_t>{8001, 8011, 8000, 8094, 8800}));
    EXPECT_FALSE(std::filesystem::exists(dir / "disc.iso"));
    fuImage_Script_BD(nullptr, nullptr);
    fuAbort();
}
