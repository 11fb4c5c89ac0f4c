// The media-information object as the main program uses it: created by class identifier, one
// file opened, its calls answered; the thumbnail array checked byte by byte with python3.
#include "MediaInfoObject.h"
#include "Fixtures.h"
#include "IMediaInfo.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using codecs::test::Fixture;
using codecs::test::OutputPath;

namespace {

ComPtr<IMediaInfo> Create() {
    mediainfo::RegisterMediaInfoClass();
    ComPtr<IMediaInfo> info;
    EXPECT_EQ(
        CoCreateInstance(CLSID_MediaInfoObject, nullptr, CLSCTX_ALL, IID_IMediaInfo, info.GetVoidAddress()),
        S_OK);
    return info;
}

TEST(MediaInfoObject, AnswersTheProgramsCalls) {
    ComPtr<IMediaInfo> info = Create();
    ASSERT_TRUE(info);
    core::Bstr path = core::Bstr::FromUtf8(Fixture("h264aac.mp4"));
    ASSERT_EQ(info->Open(path), S_OK);
    double duration = 0;
    ASSERT_EQ(info->GetDuration(&duration), S_OK);
    EXPECT_NEAR(duration, 2.0, 0.05);
    VARIANT_BOOL video = 0, audio = 0;
    ASSERT_EQ(info->HasStreams(&video, &audio), S_OK);
    EXPECT_NE(video, 0);
    EXPECT_NE(audio, 0);
    SHORT w = 0, h = 0;
    ASSERT_EQ(info->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    double fps = 0;
    ASSERT_EQ(info->GetFrameRate(&fps), S_OK);
    EXPECT_DOUBLE_EQ(fps, 25.0);
    LONG rate = 0;
    SHORT channels = 0, bits = 0;
    ASSERT_EQ(info->GetAudioFormat(&rate, &channels, &bits), S_OK);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);

    SAFEARRAY* sa = nullptr;
    ASSERT_EQ(info->GetThumbnail(duration * 0.5, 64, 48, &sa), S_OK);
    ASSERT_TRUE(sa);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(sa, &data), S_OK);
    LONG lo = 0, hi = 0;
    SafeArrayGetLBound(sa, 1, &lo);
    SafeArrayGetUBound(sa, 1, &hi);
    std::string file = OutputPath("object-thumb.dib");
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), hi - lo + 1);
    SafeArrayUnaccessData(sa);
    SafeArrayDestroy(sa);
    std::string cmd = "python3 -c \"import struct,sys; d=open('" + file +
                      "','rb').read(); h=struct.unpack('<IiiHHII',d[:24]); "
                      "sys.exit(0 if h[:6]==(40,64,48,1,24,0) and len(d)==40+h[6]==40+64*3*48 else 1)\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(MediaInfoObject, RefusesWhatCannotBeExamined) {
    ComPtr<IMediaInfo> info = Create();
    ASSERT_TRUE(info);
    double d = 0;
    EXPECT_LT(info->GetDuration(&d), 0); // nothing opened
    core::Bstr missing = core::Bstr::FromUtf8(OutputPath("missing.mp4"));
    EXPECT_LT(info->Open(missing), 0);
    ComPtr<IMediaInfo> audioOnly = Create();
    core::Bstr path = core::Bstr::FromUtf8(Fixture("surround.mp4"));
    ASSERT_EQ(audioOnly->Open(path), S_OK);
    VARIANT_BOOL video = -1, audio = 0;
    ASSERT_EQ(audioOnly->HasStreams(&video, &audio), S_OK);
    EXPECT_EQ(video, 0);
    EXPECT_NE(audio, 0);
    SAFEARRAY* sa = nullptr;
    EXPECT_LT(audioOnly->GetThumbnail(0.5, 64, 48, &sa), 0);
    EXPECT_EQ(sa, nullptr);
}

} // namespace
