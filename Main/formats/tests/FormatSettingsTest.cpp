// The format settings model over the real handlers: which lists are enabled per format, the
// audio bit rates following the audio encoder, "Origen" as a size, the entry texts, Cancel
// putting the handler back as it was, and the settings kept between runs.
#include "formats/FormatSettings.h"
#include "formats/FormatSettingsStore.h"

#include "handlers/TargetHandlerList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Handlers {
    std::unique_ptr<TargetHandlerList> list = CreateTargetHandlerList();
    ~Handlers() { DeleteTargetHandlerList(std::move(list)); }
    CTargetHandler& operator[](int format) { return *(*list)[std::size_t(format)]; }
};

} // namespace

TEST(FormatSettings, EnabledListsPerFormat) {
    Handlers h;
    const struct {
        int format;
        bool size, frameRate, bitrate;
    } cases[] = {
        {FORMAT_WAV, false, false, false}, {FORMAT_MP3, false, false, false}, {FORMAT_M4A, false, false, false},
        {FORMAT_AVI, true, false, false},  {FORMAT_MPEG4, true, true, true},  {FORMAT_3GP, true, true, true},
    };
    for (const auto& c : cases) {
        CFormatSettings s(h[c.format]);
        EXPECT_EQ(s.sizes.enabled, c.size) << c.format;
        EXPECT_EQ(s.frameRates.enabled, c.frameRate) << c.format;
        EXPECT_EQ(s.bitrateEnabled, c.bitrate) << c.format;
    }
    CFormatSettings avi(h[FORMAT_AVI]);
    EXPECT_TRUE(avi.frameRates.texts.empty());
    EXPECT_TRUE(avi.sampleRates.texts.empty());
    EXPECT_FALSE(avi.sampleRates.enabled);
    EXPECT_EQ(avi.bitrateMin, 0);
    EXPECT_EQ(avi.bitrateMax, 0);
}

TEST(FormatSettings, AudioBitratesFollowTheAudioEncoder) {
    Handlers h;
    CFormatSettings s(h[FORMAT_MPEG2]);
    ASSERT_EQ(s.audioCodecs.texts.size(), 2u);
    ASSERT_TRUE(s.audioCodecs.enabled);
    s.SelectAudioCodec(0);
    EXPECT_FALSE(s.audioBitrates.texts.empty());
    EXPECT_TRUE(s.audioBitrates.enabled);
    s.SelectAudioCodec(1); // linear PCM
    EXPECT_TRUE(s.audioBitrates.texts.empty());
    EXPECT_FALSE(s.audioBitrates.enabled);
    s.SelectAudioCodec(0);
    EXPECT_FALSE(s.audioBitrates.texts.empty());
}

TEST(FormatSettings, SourceSizeKeepsThePicture) {
    Handlers h;
    CTargetHandler& mpeg2 = h[FORMAT_MPEG2];
    CFormatSettings s(mpeg2);
    s.SelectProfile(1); // DVD PAL: 720 x 576
    ASSERT_EQ(mpeg2.m_video.width, 720);
    const auto origen = std::find(s.sizes.texts.begin(), s.sizes.texts.end(), "Origen");
    ASSERT_NE(origen, s.sizes.texts.end());
    s.SelectSize(int(origen - s.sizes.texts.begin()));
    s.Accept();
    EXPECT_EQ(mpeg2.m_video.width, 0);
    EXPECT_EQ(mpeg2.m_video.height, 0);
    EXPECT_EQ(mpeg2.m_video.resizeMode, 0);
}

TEST(FormatSettings, EntryTexts) {
    Handlers h;
    CFormatSettings s(h[FORMAT_3GP]);
    EXPECT_EQ(std::count(s.sizes.texts.begin(), s.sizes.texts.end(), "Origen"), 0);
    EXPECT_EQ(s.frameRates.texts, (std::vector<std::string>{"11.00", "15.00", "25.00"}));
    EXPECT_EQ(CFormatSettings::FrameRateText(-2997), "29.97");
    EXPECT_EQ(CFormatSettings::FrameRateText(2500), "25.00");
    EXPECT_EQ(CFormatSettings::FrameRateText(0), "Origen");
    EXPECT_EQ(CFormatSettings::SizeText({320, 240}), "320 x 240");
    EXPECT_EQ(CFormatSettings::NumberText(44100), "44100");
    EXPECT_EQ(CFormatSettings::NumberText(0), "Origen");
}

TEST(FormatSettings, CancelPutsTheHandlerBack) {
    Handlers h;
    CTargetHandler& mp4 = h[FORMAT_MPEG4];
    mp4.SelectProfile(0);
    mp4.m_video.bitrate = 777; // a change made earlier in the dialog and accepted
    const VideoSettings video = mp4.m_video;
    const AudioSettings audio = mp4.m_audio;
    {
        CFormatSettings s(mp4);
        s.SelectProfile(2);
        EXPECT_EQ(mp4.GetCurrentProfile(), 2);
        s.SelectAudioCodec(0);
        s.Cancel();
    }
    EXPECT_EQ(mp4.GetCurrentProfile(), 0);
    EXPECT_EQ(mp4.m_video.bitrate, 777);
    EXPECT_EQ(mp4.m_video.width, video.width);
    EXPECT_EQ(mp4.m_video.encoder, video.encoder);
    EXPECT_EQ(mp4.m_audio.encoder, audio.encoder);
    EXPECT_EQ(mp4.m_audio.bitrate, audio.bitrate);
    {
        CFormatSettings s(mp4);
        s.SetBitrate(s.bitrateMax + 1000);
        s.Accept();
    }
    int lo = 0, hi = 0;
    mp4.GetVideoBitrateRange(lo, hi);
    EXPECT_EQ(mp4.m_video.bitrate, hi) << "clamped to the range";
}

TEST(FormatSettingsStore, SettingsSurviveARestart) {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    {
        Handlers h;
        CTargetHandler& mp4 = h[FORMAT_MPEG4];
        EXPECT_FALSE(LoadFormatSettings(mp4, profile, "Mi PC", mp4.GetFormatName()));
        CFormatSettings s(mp4);
        s.SelectProfile(3);
        s.SetBitrate(s.bitrateMin);
        s.Accept();
        mp4.m_video.frameRate = -2997;
        SaveFormatSettings(mp4, profile, "Mi PC", mp4.GetFormatName());
    }
    Handlers h;
    CTargetHandler& mp4 = h[FORMAT_MPEG4];
    ASSERT_TRUE(LoadFormatSettings(mp4, profile, "Mi PC", mp4.GetFormatName()));
    EXPECT_EQ(mp4.GetCurrentProfile(), 3);
    EXPECT_EQ(mp4.m_video.frameRate, -2997);
    int lo = 0, hi = 0;
    mp4.GetVideoBitrateRange(lo, hi);
    EXPECT_EQ(mp4.m_video.bitrate, lo);
    // A profile index outside the list is not applied.
    profile.WriteProfileInt(std::string("Mi PC\\") + h[FORMAT_3GP].GetFormatName(), "Profile", 99);
    EXPECT_FALSE(LoadFormatSettings(h[FORMAT_3GP], profile, "Mi PC", h[FORMAT_3GP].GetFormatName()));
}

// Values the settings dialog never offers (a damaged or edited store) leave the profile's own;
// values it offers are taken.
TEST(FormatSettingsStore, ValuesTheDialogDoesNotOfferAreIgnored) {
    registry::ProfileSettings profile("Castrona", "SarvodanRangos");
    const std::string section = "Mi PC\\MPEG-4 stored";
    const struct {
        const char* name;
        int value;
        bool taken;
    } cases[] = {
        {"Width", 100000, false},       {"Width", -640, false},          {"Height", 2147483647, false},
        {"Width", 1280, false},         {"FrameRate", 0x7fffffff, false}, {"FrameRate", -1, false},
        {"FrameRate", 2500, true},      {"SampleRate", -44100, false},    {"SampleRate", 1, false},
        {"SampleRate", 48000, true},    {"VideoBitrate", -5, false},      {"VideoBitrate", 2000000000, false},
        {"ResizeMode", 7, false},       {"ResizeMode", -1, false},
    };
    for (const auto& c : cases) {
        Handlers h;
        CTargetHandler& mp4 = h[FORMAT_MPEG4];
        SaveFormatSettings(mp4, profile, "Mi PC", "MPEG-4 stored");
        profile.WriteProfileInt(section, c.name, c.value);
        CTargetHandler& fresh = h[FORMAT_MPEG4];
        const VideoSettings video = fresh.m_video;
        const AudioSettings audio = fresh.m_audio;
        ASSERT_TRUE(LoadFormatSettings(fresh, profile, "Mi PC", "MPEG-4 stored")) << c.name;
        const std::string n = c.name;
        const LONG got = n == "Width"          ? fresh.m_video.width
                         : n == "Height"       ? fresh.m_video.height
                         : n == "FrameRate"    ? fresh.m_video.frameRate
                         : n == "SampleRate"   ? fresh.m_audio.sampleRate
                         : n == "VideoBitrate" ? fresh.m_video.bitrate
                                               : fresh.m_video.resizeMode;
        const LONG own = n == "Width"          ? video.width
                         : n == "Height"       ? video.height
                         : n == "FrameRate"    ? video.frameRate
                         : n == "SampleRate"   ? audio.sampleRate
                         : n == "VideoBitrate" ? video.bitrate
                                               : video.resizeMode;
        EXPECT_EQ(got, c.taken ? LONG(c.value) : own) << c.name << " = " << c.value;
    }
    // A whole size the dialog offers is taken with its resize mode.
    Handlers h;
    CTargetHandler& mp4 = h[FORMAT_MPEG4];
    SaveFormatSettings(mp4, profile, "Mi PC", "MPEG-4 stored");
    profile.WriteProfileInt(section, "Width", 640);
    profile.WriteProfileInt(section, "Height", 480);
    ASSERT_TRUE(LoadFormatSettings(mp4, profile, "Mi PC", "MPEG-4 stored"));
    EXPECT_EQ(mp4.m_video.width, 640);
    EXPECT_EQ(mp4.m_video.height, 480);
    EXPECT_EQ(mp4.m_video.resizeMode, 1);
}
