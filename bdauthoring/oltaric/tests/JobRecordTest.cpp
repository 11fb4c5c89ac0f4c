// The job record's layout: bytes at the documented offsets of a record filled field by field;
// records made and copied in zero pages.
#include "AuthoringJob.h"
#include "JobRecordAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace oltaric;

namespace {
std::vector<std::uint8_t> BytesOf(const AuthoringJob& job) {
    std::vector<std::uint8_t> b(sizeof job);
    std::memcpy(b.data(), &job, sizeof job);
    return b;
}
} // namespace

TEST(JobRecord, FieldsLieAtTheirOffsets) {
    auto job = std::make_unique<AuthoringJob>();
    job->Notify_Window = 0x11223344;
    std::strcpy(job->BDFolder, "/x");
    job->First_Play_MovieObject_ID = 0x0102;
    job->Volume_Type = 1;
    job->Title_Count = 3;
    job->Title[1].Entry_MovieObj_No = 0xABCD;
    job->Title[2].Button[1].Command[0].bytes[0] = 0x21;
    job->PlayList[1].Mark[2] = 1.5;
    job->Disc_Type = 7;
    auto b = BytesOf(*job);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(b[8], '/');
    EXPECT_EQ(b[268], 0x02);
    EXPECT_EQ(b[269], 0x01);
    EXPECT_EQ(b[272], 1);
    EXPECT_EQ(b[384878], 3);
    std::size_t title1 = 384880 + 101840;
    EXPECT_EQ(b[title1 + 101838], 0xCD);
    EXPECT_EQ(b[title1 + 101839], 0xAB);
    std::size_t title2 = 384880 + 2 * 101840;
    EXPECT_EQ(b[title2 + 67788 + 804 + 36], 0x21);
    std::size_t list1 = 10568888 + 46104;
    double mark = 0;
    std::memcpy(&mark, &b[list1 + 38104 + 16], 8);
    EXPECT_EQ(mark, 1.5);
    EXPECT_EQ(b[15187872], 7);
}

// A fresh record is all zero, and its copy (which skips the source's empty pages) equals the
// source byte for byte: fields at page edges, in the middle and in the last, partial page.
TEST(JobRecord, FreshRecordIsZeroAndItsCopyKeepsEveryByte) {
    JobRecordPtr job = NewJobRecord();
    ASSERT_TRUE(job);
    const std::vector<std::uint8_t> zero(sizeof(AuthoringJob), 0);
    EXPECT_EQ(BytesOf(*job), zero);
    auto* bytes = reinterpret_cast<std::uint8_t*>(job.get());
    for (std::size_t at : {std::size_t(0), std::size_t(4095), std::size_t(4096), std::size_t(8191),
                           sizeof(AuthoringJob) / 2, sizeof(AuthoringJob) - 4097, sizeof(AuthoringJob) - 1})
        bytes[at] = std::uint8_t(at % 251 + 1);
    job->Title[7].Option_TV_System = 9;
    JobRecordPtr copy = CopyJobRecord(*job);
    ASSERT_TRUE(copy);
    EXPECT_EQ(BytesOf(*copy), BytesOf(*job));
    EXPECT_EQ(copy->Title[7].Option_TV_System, 9);
}
