// One file's caption and thumbnail: from the real media-information object on ffmpeg fixtures
// (checked against ffprobe), and through a fake object for the failure paths and the cache.
#include "FakeMediaInfo.h"
#include "Fixtures.h"
#include "TestFolder.h"

#include "MediaInfoObject.h"
#include "medialist/MediaCaption.h"
#include "medialist/MediaInfoRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace medialist {

namespace {

MediaInfoRequest RequestFor(const std::string& path, const std::string& name = "clip") {
    struct stat st{};
    stat(path.c_str(), &st);
    MediaInfoRequest r;
    r.rowKey = 7;
    r.file = MediaFileKey{path, st.st_size, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    r.displayName = name;
    r.mtime = st.st_mtim.tv_sec;
    return r;
}

} // namespace

TEST(ReadMediaInfo, RealObjectMatchesFfprobe) {
    mediainfo::RegisterMediaInfoClass();
    MediaCache cache;
    const std::string video = codecs::test::Fixture("h264aac.mp4");
    auto probe = codecs::test::Probe(video);
    MediaInfoResult result;
    const auto request = RequestFor(video, "h264aac.mp4");
    ASSERT_EQ(ReadMediaInfo(request, DefaultMediaInfoFactory(), cache, nullptr, &result), S_OK);
    EXPECT_EQ(result.caption, VideoCaption("h264aac.mp4", std::stod(probe["format.duration"]),
                                           std::stoi(probe["video.width"]), std::stoi(probe["video.height"]),
                                           request.mtime));
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->width, 64);
    EXPECT_EQ(result.picture->height, 48);

    const std::string audio = codecs::test::Fixture("surround.mp4");
    probe = codecs::test::Probe(audio);
    ASSERT_EQ(ReadMediaInfo(RequestFor(audio, "surround.mp4"), DefaultMediaInfoFactory(), cache, nullptr, &result),
              S_OK);
    EXPECT_NE(result.caption.find(probe["audio.sample_rate"] + " Hz, " + probe["audio.channels"] + " canales"),
              std::string::npos)
        << result.caption;
    EXPECT_FALSE(result.picture);

    // An empty file cannot be examined.
    const std::string empty = test::MakeFolder("read-empty") + "/zero.mp4";
    test::MakeFile(empty);
    truncate(empty.c_str(), 0);
    EXPECT_TRUE(FAILED(ReadMediaInfo(RequestFor(empty, "zero.mp4"), DefaultMediaInfoFactory(), cache, nullptr,
                                     &result)));
    EXPECT_EQ(result.caption, UnknownFormatCaption("zero.mp4", RequestFor(empty).mtime));
}

TEST(ReadMediaInfo, SecondReadComesFromTheCacheUntilTheFileChanges) {
    auto answers = std::make_shared<test::FakeAnswers>();
    MediaCache cache;
    const std::string dir = test::MakeFolder("read-cache");
    test::MakeFile(dir + "/v.mp4", "2026-01-01 12:00:00");
    MediaInfoResult first, second;
    ASSERT_EQ(ReadMediaInfo(RequestFor(dir + "/v.mp4"), test::FakeFactory(answers), cache, nullptr, &first), S_OK);
    ASSERT_EQ(ReadMediaInfo(RequestFor(dir + "/v.mp4"), test::FakeFactory(answers), cache, nullptr, &second), S_OK);
    EXPECT_EQ(answers->created, 1);
    EXPECT_EQ(second.caption, first.caption);
    EXPECT_EQ(second.picture, first.picture);
    test::MakeFile(dir + "/v.mp4", "2026-01-02 12:00:00");
    ASSERT_EQ(ReadMediaInfo(RequestFor(dir + "/v.mp4"), test::FakeFactory(answers), cache, nullptr, &second), S_OK);
    EXPECT_EQ(answers->created, 2);
}

TEST(ReadMediaInfo, FailuresLeaveAUsableCaption) {
    const MediaInfoRequest request = RequestFor("/nonexistent/v.mp4", "v.mp4");
    const std::string unknown = UnknownFormatCaption("v.mp4", request.mtime);
    const std::string video = VideoCaption("v.mp4", 125.9, 320, 240, request.mtime);
    const struct {
        const char* what;
        void (*setup)(test::FakeAnswers&);
        bool ok;
        std::string caption;
        bool picture;
        std::string cached;
    } cases[] = {
        {"open fails", [](test::FakeAnswers& a) { a.open = E_FAIL; }, false, unknown, false, unknown},
        {"no streams", [](test::FakeAnswers& a) { a.video = a.audio = false; }, true, unknown, false, unknown},
        {"thumbnail fails", [](test::FakeAnswers& a) { a.thumbnail = E_FAIL; }, false, video, false, video},
        {"bitmap malformed", [](test::FakeAnswers& a) { a.bitmap = std::vector<std::uint8_t>(40, 0); }, true, video,
         false, video},
        {"video", [](test::FakeAnswers&) {}, true, video, true, video},
    };
    for (const auto& c : cases) {
        auto answers = std::make_shared<test::FakeAnswers>();
        c.setup(*answers);
        MediaCache cache;
        MediaInfoResult result;
        const HRESULT hr = ReadMediaInfo(request, test::FakeFactory(answers), cache, nullptr, &result);
        EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.what;
        EXPECT_EQ(result.caption, c.caption) << c.what;
        EXPECT_EQ(bool(result.picture), c.picture) << c.what;
        auto cached = cache.Lookup(request.file);
        ASSERT_TRUE(cached) << c.what;
        EXPECT_EQ(cached->caption, c.cached) << c.what;
    }
    // Without any object at all.
    MediaCache cache;
    MediaInfoResult result;
    auto none = [](ComPtr<IMediaInfo>*) { return REGDB_E_CLASSNOTREG; };
    EXPECT_EQ(ReadMediaInfo(request, none, cache, nullptr, &result), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(result.caption, unknown);
}

} // namespace medialist
