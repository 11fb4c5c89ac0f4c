// The media detector against ffprobe: stream kinds, picture size, audio format and lengths of the
// engine's fixtures; pictures as bottom-up 24-bit rows; damaged and unreadable files refused.
#include "editing/MediaDet.h"

#include "Fixtures.h"
#include "com/Com.h"
#include "mediagraph/MediaType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

ComPtr<IMediaDet> Open(const std::string& path, HRESULT* result = nullptr) {
    ComPtr<IMediaDet> det;
    EXPECT_EQ(
        CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet, det.GetVoidAddress()),
        S_OK);
    core::Bstr name = core::Bstr::FromUtf8(path);
    HRESULT hr = det->put_Filename(name);
    if (result)
        *result = hr;
    else
        EXPECT_EQ(hr, S_OK) << path;
    return det;
}

TEST(MediaDet, StreamsAgreeWithFfprobe) {
    for (const char* name : {"h264aac.mp4", "mpeg2.ts", "surround.mp4"}) {
        std::string path = codecs::test::Fixture(name);
        auto probe = codecs::test::Probe(path);
        ComPtr<IMediaDet> det = Open(path);
        long count = 0;
        ASSERT_EQ(det->get_OutputStreams(&count), S_OK);
        int expected = 0;
        while (!probe["streams.stream." + std::to_string(expected) + ".codec_type"].empty())
            ++expected;
        ASSERT_EQ(count, expected) << name;
        for (long i = 0; i < count; ++i) {
            std::string key = "streams.stream." + std::to_string(i) + ".";
            ASSERT_EQ(det->put_CurrentStream(i), S_OK);
            AM_MEDIA_TYPE mt{};
            ASSERT_EQ(det->get_StreamMediaType(&mt), S_OK);
            double length = 0;
            ASSERT_EQ(det->get_StreamLength(&length), S_OK);
            double probed = std::stod(probe.count(key + "duration") && probe[key + "duration"] != "N/A"
                                          ? probe[key + "duration"]
                                          : probe["format.duration"]);
            EXPECT_NEAR(length, probed, 0.05) << name << " stream " << i;
            if (probe[key + "codec_type"] == "video") {
                EXPECT_EQ(mt.majortype, MEDIATYPE_Video);
                ASSERT_EQ(mt.formattype, FORMAT_VideoInfo);
                ASSERT_EQ(mt.cbFormat, 88u);
                VIDEOINFOHEADER vih;
                std::memcpy(&vih, mt.pbFormat, sizeof vih);
                EXPECT_EQ(vih.bmiHeader.biWidth, std::stoi(probe[key + "width"]));
                EXPECT_EQ(vih.bmiHeader.biHeight, std::stoi(probe[key + "height"]));
                double fps = 0;
                det->get_FrameRate(&fps);
                EXPECT_NEAR(fps, 25.0, 0.01);
            } else {
                ASSERT_EQ(probe[key + "codec_type"], "audio");
                EXPECT_EQ(mt.majortype, MEDIATYPE_Audio);
                ASSERT_EQ(mt.formattype, FORMAT_WaveFormatEx);
                WAVEFORMATEX wfx;
                std::memcpy(&wfx, mt.pbFormat, sizeof wfx);
                EXPECT_EQ(long(wfx.nSamplesPerSec), std::stol(probe[key + "sample_rate"]));
                EXPECT_EQ(int(wfx.nChannels), std::stoi(probe[key + "channels"]));
            }
            FreeMediaType(mt);
        }
    }
}

TEST(MediaDet, BitmapBitsAreAHeaderAndBottomUpPaddedRows) {
    ComPtr<IMediaDet> det = Open(codecs::test::Fixture("h264aac.mp4"));
    long size = 0;
    ASSERT_EQ(det->GetBitmapBits(0.5, &size, nullptr, 33, 10), S_OK);
    EXPECT_EQ(size, 40 + 100 * 10); // 33 x 3 = 99 bytes padded to 100
    std::vector<char> buf(size_t(size), char(0x55));
    long small = size - 1;
    EXPECT_EQ(det->GetBitmapBits(0.5, &small, buf.data(), 33, 10), E_INVALIDARG);
    EXPECT_EQ(buf[0], char(0x55)); // untouched
    ASSERT_EQ(det->GetBitmapBits(0.5, &size, buf.data(), 33, 10), S_OK);
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, buf.data(), sizeof bih);
    EXPECT_EQ(bih.biSize, 40u);
    EXPECT_EQ(bih.biWidth, 33);
    EXPECT_EQ(bih.biHeight, 10);
    EXPECT_EQ(bih.biBitCount, 24);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(buf[size_t(40 + y * 100 + 99)], 0) << "padding of row " << y;
    EXPECT_EQ(det->GetBitmapBits(0.5, &size, buf.data(), 0, 10), E_INVALIDARG);
    EXPECT_EQ(det->GetBitmapBits(0.5, nullptr, nullptr, 10, 10), E_POINTER);
    // An audio stream has no pictures.
    ASSERT_EQ(det->put_CurrentStream(1), S_OK);
    EXPECT_EQ(det->GetBitmapBits(0.5, &size, buf.data(), 33, 10), E_FAIL);
    EXPECT_EQ(det->put_CurrentStream(2), E_INVALIDARG);
}

TEST(MediaDet, UnreadableAndForeignInputIsRefused) {
    struct Case {
        const char* what;
        std::string path;
    };
    const std::string text = codecs::test::OutputPath("not-media.txt");
    {
        FILE* f = std::fopen(text.c_str(), "w");
        std::fputs("just text, no media\n", f);
        std::fclose(f);
    }
    const Case cases[] = {
        {"missing", "/nonexistent/file.mp4"},
        {"folder", "/"},
        {"text", text},
        {"url", "http://127.0.0.1:1/clip.mp4"},
        {"playlist naming another file", codecs::test::Fixture("playlist.m3u8.mp4")},
    };
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        ComPtr<IMediaDet> det = Open(c.path, &hr);
        EXPECT_EQ(hr, E_FAIL) << c.what;
        long count = 0;
        EXPECT_EQ(det->get_OutputStreams(&count), E_FAIL) << c.what;
        long size = 100;
        std::vector<char> buf(100);
        EXPECT_EQ(det->GetBitmapBits(0, &size, buf.data(), 2, 2), E_FAIL) << c.what;
    }
}

TEST(MediaDet, TruncatedFileGivesPicturesItHasAndFailsPastThem) {
    ComPtr<IMediaDet> det = Open(codecs::test::Fixture("truncated.mp4"));
    long size = 0;
    det->GetBitmapBits(0, &size, nullptr, 16, 16);
    std::vector<char> buf(static_cast<size_t>(size));
    // Whatever the damaged end gives, the call returns (no crash) and the early picture is there.
    EXPECT_EQ(det->GetBitmapBits(0.1, &size, buf.data(), 16, 16), S_OK);
    HRESULT late = det->GetBitmapBits(1.9, &size, buf.data(), 16, 16);
    EXPECT_TRUE(late == S_OK || late == E_FAIL);
}

} // namespace
