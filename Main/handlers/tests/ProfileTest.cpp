// Format handlers: the list, the profile tables, the option lists and index rules, the limit
// fit, the Blu-ray companion files, the WMV template and the video system setting.
#include "handlers/AVITargetHandler.h"
#include "handlers/CodecIds.h"
#include "handlers/MPEG2TargetHandler.h"
#include "handlers/MPEG4TargetHandler.h"
#include "handlers/TargetHandlerList.h"
#include "handlers/VideoSystem.h"
#include "handlers/WmvProfileTemplate.h"

#include "registry/ProfileSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

struct FormatRow {
    int format;
    const char* extension;
    const char* name;
    std::vector<const char*> profiles;
};

TEST(HandlerList, FormatsInOrderWithTheirProfiles) {
    const FormatRow rows[] = {
        {FORMAT_MPEG2,
         "mpeg",
         "MPEG-2",
         {"Reproducción por ordenador", "DVD para sistemas de televisión europeos (PAL)",
          "DVD para sistemas de televisión americanos (NTSC)",
          "Blu-Ray para sistemas de televisión europeos (PAL)",
          "Blu-Ray para sistemas de televisión americanos (NTSC)"}},
        {FORMAT_MPEG4,
         "mp4",
         "MPEG-4",
         {"Reproducción por ordenador (AVC / codificador H.264)", "Quibbin", "Apple iPod", "Apple iPhone",
          "Apple iPad", "Sony Playstation 3", "Optimizado para Netbooks"}},
        {FORMAT_FLV,
         "flv",
         "FLV - Flash Video",
         {"Contenido web en baja resolución", "Contenido web en alta resolución"}},
        {FORMAT_3GP,
         "3gp",
         "3GP - 3GPP Video",
         {"Vídeo en baja resolución (codificador H.263 - 128 x 96)",
          "Vídeo en resolución media (codificador H.263 - 176 x 144)",
          "Vídeo en alta resolución (codificador H.263 - 352 x 288)",
          "Vídeo en baja resolución (AVC / codificador H.264 - 128 x 96)",
          "Vídeo en resolución media (AVC / codificador H.264 - 176 x 144)",
          "AVC en alta resolución / vídeo H.264 (AVC / codificador H.264 - 320 x 240)"}},
        {FORMAT_QUICKTIME, "mov", "MOV - Apple QuickTime Video", {"Reproducción por ordenador"}},
        {FORMAT_AVI,
         "avi",
         "AVI - Audio Video Interleaved",
         {"DivX", "Vídeo digital (DV) para sistemas de televisión europeos (PAL)",
          "Vídeo digital (DV) para sistemas de televisión americanos (NTSC)"}},
        {FORMAT_WMV,
         "wmv",
         "Windows Media Video (WMV)",
         {"Buena calidad (320 x 240)", "Alta calidad (640 x 480)", "Mejor calidad (720 x 576)"}},
        {FORMAT_WAV,
         "wav",
         "Wave Audio (WAV)",
         {"Reproducción por ordenador", "Audio compatible con CD de audio"}},
        {FORMAT_M4A, "m4a", "MPEG-4 Audio, Advanced Audio Coding (AAC)", {"Reproducción por ordenador"}},
        {FORMAT_MP3,
         "mp3",
         "LAME MP3 Encoded Audio (MP3)",
         {"Reproducción por ordenador", "Audio compatible con CD de audio"}},
    };
    auto list = CreateTargetHandlerList();
    ASSERT_EQ(list->size(), std::size_t(FORMAT_COUNT));
    for (const auto& row : rows) {
        CTargetHandler& h = *(*list)[std::size_t(row.format)];
        EXPECT_EQ(h.GetFileExtension(), row.extension);
        EXPECT_EQ(h.GetFormatName(), row.name);
        std::vector<std::string> names;
        h.GetProfileNames(names);
        EXPECT_EQ(names, std::vector<std::string>(row.profiles.begin(), row.profiles.end())) << row.name;
        EXPECT_EQ(h.GetCurrentProfile(), 0);
    }
    DeleteTargetHandlerList(std::move(list));
}

// Rows whose settings carry the behaviour: sizes, modes, signed NTSC rates, extra values.
struct SettingsRow {
    int format;
    int profile;
    LONG mode, width, height, frameRate, videoKbps;
    LONG sampleRate, audioKbps;
    std::vector<LONG> extra;
};

TEST(HandlerList, RepresentativeProfileSettings) {
    const SettingsRow rows[] = {
        {FORMAT_MPEG2, 2, 1, 720, 480, -2997, 8000, 48000, 192, {4, 7}},
        {FORMAT_MPEG2, 3, 1, 1920, 1080, 2500, 25000, 48000, 0, {27, -1}},
        {FORMAT_MPEG4, 1, 2, 320, 240, -2997, 700, 48000, 128, {10, 0, 2}},
        {FORMAT_MPEG4, 5, 2, 1920, 1080, 2400, 15000, 0, 160, {5, 0, 0}},
        {FORMAT_FLV, 1, 1, 640, 480, 0, 872, 44100, 128, {2, 0, 5}},
        {FORMAT_3GP, 2, 1, 352, 288, 2500, 384, 22050, 32, {33, 2, 0}},
        {FORMAT_QUICKTIME, 0, 0, 0, 0, 0, 4000, 0, 128, {0, 0, 4}},
        {FORMAT_AVI, 2, 1, 720, 480, -2997, 0, 48000, 0, {0}},
        {FORMAT_WMV, 1, 1, 640, 480, 0, 0, 0, 0, {}},
        {FORMAT_WAV, 1, 0, 0, 0, 0, 0, 44100, 0, {}},
        {FORMAT_M4A, 0, 0, 0, 0, 0, 0, 0, 128, {0, 0, 0}},
    };
    auto list = CreateTargetHandlerList();
    for (const auto& r : rows) {
        CTargetHandler& h = *(*list)[std::size_t(r.format)];
        h.SelectProfile(r.profile);
        SCOPED_TRACE(h.GetFormatName() + " " + std::to_string(r.profile));
        EXPECT_EQ(h.m_video.resizeMode, r.mode);
        EXPECT_EQ(h.m_video.width, r.width);
        EXPECT_EQ(h.m_video.height, r.height);
        EXPECT_EQ(h.m_video.frameRate, r.frameRate);
        EXPECT_EQ(h.m_video.bitrate, r.videoKbps);
        EXPECT_EQ(h.m_audio.sampleRate, r.sampleRate);
        EXPECT_EQ(h.m_audio.bitrate, r.audioKbps);
        for (std::size_t i = 0; i < r.extra.size(); ++i)
            EXPECT_EQ(h.GetExtraValue(int(i)), r.extra[i]);
    }
}

TEST(TargetHandler, SelectProfileOutOfRangeChangesNothing) {
    CMPEG4TargetHandler h;
    h.SelectProfile(2);
    for (int bad : {-1, h.GetProfileCount()}) {
        h.SelectProfile(bad);
        EXPECT_EQ(h.GetCurrentProfile(), 2);
        EXPECT_EQ(h.m_video.width, 320);
    }
}

TEST(TargetHandler, BitrateIndexes) {
    EXPECT_EQ(CMPEG2TargetHandler::MpegAudioBitrateIndex(192), 9);
    EXPECT_EQ(CMPEG2TargetHandler::MpegAudioBitrateIndex(400), 13);
    EXPECT_EQ(CMPEG2TargetHandler::MpegAudioBitrateIndex(0), 0);
    EXPECT_EQ(CMPEG4TargetHandler::AacBitrateIndex(128), 18);
    EXPECT_EQ(CMPEG4TargetHandler::AacBitrateIndex(32), 10);
    EXPECT_EQ(CMPEG4TargetHandler::AacBitrateIndex(5000), 27);
}

TEST(TargetHandler, OptionListsFollowTheCurrentSettings) {
    CMPEG2TargetHandler mpeg2;
    std::vector<int> rates;
    mpeg2.GetAudioBitrates(rates);
    EXPECT_EQ(rates.size(), 14u);
    mpeg2.SelectProfile(3); // linear PCM
    rates.clear();
    mpeg2.GetAudioBitrates(rates);
    EXPECT_TRUE(rates.empty());

    CAVITargetHandler avi;
    std::vector<Resolution> sizes;
    avi.GetResolutions(sizes);
    EXPECT_EQ(sizes.size(), 10u);
    avi.SelectProfile(1);
    avi.m_video.width = 640; // the DV list shows the table's size, whatever the settings hold
    sizes.clear();
    avi.GetResolutions(sizes);
    EXPECT_EQ(sizes, (std::vector<Resolution>{{720, 576}}));
    rates.clear();
    avi.GetFrameRates(rates);
    EXPECT_TRUE(rates.empty());
}

TEST(TargetHandler, LimitFitsInsideKeepingTheAspectRatio) {
    struct Case {
        Resolution source, limit, result;
    } cases[] = {
        {{1920, 800}, {1024, 576}, {1024, 426}}, {{320, 240}, {320, 240}, {320, 240}},
        {{720, 576}, {320, 240}, {300, 240}},    {{1920, 1080}, {1920, 1080}, {1920, 1080}},
        {{1280, 720}, {320, 240}, {320, 180}},   {{100, 2000}, {1024, 576}, {28, 576}},
    };
    for (const auto& c : cases) {
        const Resolution r = FitInside(c.source, c.limit);
        EXPECT_EQ(r, c.result) << c.source.width << "x" << c.source.height;
        EXPECT_EQ(r.width % 2, 0);
        EXPECT_EQ(r.height % 2, 0);
    }
}

TEST(TargetHandler, BluRayProfilesWriteVideoAndWavBesideEachOther) {
    CMPEG2TargetHandler h;
    h.SelectProfile(1);
    EXPECT_EQ(h.GetOutputFiles("/o/a.mpeg"), (std::vector<std::string>{"/o/a.mpeg"}));
    h.SelectProfile(4);
    EXPECT_EQ(h.GetOutputFiles("/o/a (2).mpeg"), (std::vector<std::string>{"/o/a (2).mpv", "/o/a (2).wav"}));
    EXPECT_EQ(ReplaceExtension("/o.d/name", ".mpv"), "/o.d/name.mpv");
}

TEST(TargetHandler, MissingDivxEncoderIsReportedWithItsMessage) {
    CAVITargetHandler avi;
    std::string message, link;
    EXPECT_LT(avi.GetMissingComponent(message, link), 0);
    EXPECT_NE(message.find("DivX"), std::string::npos);
    EXPECT_FALSE(link.empty());
    avi.SelectProfile(1);
    message.clear();
    EXPECT_EQ(avi.GetMissingComponent(message, link), S_OK);
}

TEST(WmvTemplate, SizeInAllSixPlacesAndWellFormed) {
    const std::string text = MakeWmvProfileText(640, 480);
    EXPECT_EQ(text.find('%'), std::string::npos);
    auto count = [&](const std::string& s) {
        int n = 0;
        for (std::size_t p = text.find(s); p != std::string::npos; p = text.find(s, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"640\""), 3);
    EXPECT_EQ(count("\"480\""), 3);
    EXPECT_EQ(WmvProfileTemplate().find('\n'), std::string::npos);
    const std::string path = ::testing::TempDir() + "/wmv-profile-" + std::to_string(::getpid()) + ".xml";
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    std::remove(path.c_str());
}

TEST(VideoSystem, DefaultsToPalAndReadsTheProfile) {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    profile.DeleteProfileEntry("Devices", "Video System");
    EXPECT_EQ(GetVideoSystem(), "PAL");
    EXPECT_FALSE(IsNtscVideoSystem());
    profile.WriteProfileString("Devices", "Video System", "NTSC");
    EXPECT_TRUE(IsNtscVideoSystem());
    profile.DeleteProfileEntry("Devices", "Video System");
}

} // namespace
