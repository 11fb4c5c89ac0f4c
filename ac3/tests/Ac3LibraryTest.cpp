// The AC-3 library against ffmpeg: header information agrees with ffprobe, decoded PCM matches
// ffmpeg's own decode, damaged frames fail their check, and calls on several threads agree.
#include "Ac3Fixtures.h"
#include "Tolliver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace ac3test;

namespace {

struct Frame {
    std::size_t offset;
    int bytes;
};

std::vector<Frame> SplitFrames(const std::vector<unsigned char>& data, int* rate) {
    std::vector<Frame> frames;
    std::size_t pos = 0;
    while (pos + 5 <= data.size()) {
        int bytes = 0;
        if (!AC3_GetAudioInfo(&bytes, rate, &data[pos]))
            break;
        frames.push_back({pos, bytes});
        pos += std::size_t(bytes);
    }
    return frames;
}

std::vector<short> DecodeAll(const std::vector<unsigned char>& data, int* failures) {
    int rate = 0;
    std::vector<short> pcm;
    *failures = 0;
    for (const Frame& f : SplitFrames(data, &rate)) {
        short out[AC3_OUTPUT_BYTES / 2];
        int got = -1;
        if (!AC3_SampleConvert(out, &got, &data[f.offset], f.bytes))
            ++*failures;
        pcm.insert(pcm.end(), out, out + got / 2);
    }
    return pcm;
}

} // namespace

TEST(Ac3GetAudioInfo, HeaderCodes) {
    struct Case {
        unsigned char code;
        int result, rate, bytes;
    } cases[] = {
        {0x1C, 1, 48000, 1536}, {0x5C, 1, 44100, 1670}, {0x1E, 1, 48000, 1792}, {0xA5, 1, 32000, 3840},
        {0xC0, 0, 0, -1},       {0x26, 0, 48000, -1},   {0x3F, 0, 48000, -1},
    };
    for (const Case& c : cases) {
        unsigned char h[5] = {0x0B, 0x77, 0x12, 0x34, c.code};
        int bytes = -1, rate = -1;
        EXPECT_EQ(AC3_GetAudioInfo(&bytes, &rate, h), c.result) << int(c.code);
        EXPECT_EQ(rate, c.rate) << int(c.code);
        EXPECT_EQ(bytes, c.bytes) << int(c.code);
    }
    unsigned char noSync[5] = {0x0B, 0x78, 0, 0, 0x1C};
    int bytes = -1, rate = -1;
    EXPECT_EQ(AC3_GetAudioInfo(&bytes, &rate, noSync), 0);
    EXPECT_EQ(rate, 0);
}

class Ac3Files : public ::testing::TestWithParam<Ac3Fixture> {};

TEST_P(Ac3Files, InfoAgreesWithFfprobe) {
    std::string path = Ac3File(GetParam());
    auto data = ReadFile(path);
    ASSERT_FALSE(data.empty());
    std::string probe;
    ASSERT_EQ(RunCommand("ffprobe -v error -show_entries stream=sample_rate,channels -show_entries "
                         "packet=size -of csv=p=0 '" +
                             path + "'",
                         &probe),
              0);
    std::istringstream lines(probe);
    std::string line;
    std::vector<int> sizes;
    int probedRate = 0, probedChannels = 0;
    while (std::getline(lines, line)) {
        if (line.find(',') != std::string::npos)
            std::sscanf(line.c_str(), "%d,%d", &probedRate, &probedChannels);
        else if (!line.empty())
            sizes.push_back(std::stoi(line));
    }
    EXPECT_EQ(probedRate, GetParam().sampleRate);
    EXPECT_EQ(probedChannels, GetParam().channels);
    int rate = 0;
    auto frames = SplitFrames(data, &rate);
    EXPECT_EQ(rate, GetParam().sampleRate);
    ASSERT_EQ(frames.size(), sizes.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].bytes, sizes[i]) << "frame " << i;
}

TEST_P(Ac3Files, DecodeMatchesFfmpeg) {
    std::string path = Ac3File(GetParam());
    auto data = ReadFile(path);
    int failures = 0;
    auto ours = DecodeAll(data, &failures);
    EXPECT_EQ(failures, 0);
    auto ref = FfmpegStereoDecode(path);
    ASSERT_FALSE(ref.empty());
    EXPECT_EQ(ours.size(), ref.size());
    double snr = SnrDb(ref, ours);
    EXPECT_GT(snr, 60.0) << path;
}

INSTANTIATE_TEST_SUITE_P(Rates, Ac3Files,
                         ::testing::Values(Ac3Fixture{48000, 2, 192}, Ac3Fixture{48000, 2, 448},
                                           Ac3Fixture{44100, 2, 384}, Ac3Fixture{32000, 2, 640},
                                           Ac3Fixture{48000, 6, 448}, Ac3Fixture{44100, 6, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.sampleRate) + "_" +
                                    std::to_string(info.param.channels) + "ch_" +
                                    std::to_string(info.param.bitRate) + "k";
                         });

TEST(Ac3SampleConvert, DamagedFramesFailTheirCheck) {
    auto data = ReadFile(Ac3File({48000, 2, 192}));
    int rate = 0;
    auto frames = SplitFrames(data, &rate);
    ASSERT_GT(frames.size(), 10u);
    const Frame f = frames[5];
    short out[AC3_OUTPUT_BYTES / 2];
    int got = -1;
    ASSERT_EQ(AC3_SampleConvert(out, &got, &data[f.offset], f.bytes), 1);
    EXPECT_EQ(got, AC3_OUTPUT_BYTES);

    // A flipped byte in the middle: the CRC fails.
    std::vector<unsigned char> bad(data.begin() + long(f.offset), data.begin() + long(f.offset) + f.bytes);
    bad[std::size_t(f.bytes / 2)] ^= 0x5A;
    got = -1;
    EXPECT_EQ(AC3_SampleConvert(out, &got, bad.data(), f.bytes), 0);

    // No sync word: nothing is written to the count.
    bad[0] = 0;
    got = -1;
    EXPECT_EQ(AC3_SampleConvert(out, &got, bad.data(), f.bytes), 0);
    EXPECT_EQ(got, -1);

    // A frame shorter than its header says is refused without reading past it.
    got = -1;
    EXPECT_EQ(AC3_SampleConvert(out, &got, &data[f.offset], f.bytes - 100), 0);
    EXPECT_EQ(got, 0);

    // Garbage after a valid header never crashes.
    std::vector<unsigned char> noise(std::size_t(f.bytes));
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    std::copy(data.begin() + long(f.offset), data.begin() + long(f.offset) + 8, noise.begin());
    EXPECT_EQ(AC3_SampleConvert(out, &got, noise.data(), f.bytes), 0);
}

TEST(Ac3SampleConvert, CallsOnSeveralThreadsAgree) {
    auto data = ReadFile(Ac3File({48000, 6, 448}));
    int failures = 0;
    auto expected = DecodeAll(data, &failures);
    std::vector<std::vector<short>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&data, &r] {
            int f = 0;
            r = DecodeAll(data, &f);
        });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}
