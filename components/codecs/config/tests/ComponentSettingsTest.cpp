// The parameters in the order the format handlers set them, and what they select.
#include "ComponentSettings.h"
#include "ParameterIds.h"

#include <gtest/gtest.h>

using namespace codecs;

namespace {
void SetI4(ModuleParameters& p, const GUID& id, LONG v) {
    VARIANT var;
    var.vt = VT_I4;
    var.lVal = v;
    ASSERT_EQ(p.Set(&id, &var), S_OK);
}
void SetUI4(ModuleParameters& p, const GUID& id, ULONG v) {
    VARIANT var;
    var.vt = VT_UI4;
    var.ulVal = v;
    ASSERT_EQ(p.Set(&id, &var), S_OK);
}
} // namespace

TEST(ModuleParameters, TakeEffectAtCommitAndDefaultsDropThem) {
    ModuleParameters p;
    SetI4(p, param::kBitrate, 5);
    EXPECT_FALSE(p.Int(param::kBitrate));
    p.Commit();
    EXPECT_EQ(p.Int(param::kBitrate), 5);
    p.SetDefaults();
    EXPECT_FALSE(p.Int(param::kBitrate));
    VARIANT bad;
    bad.vt = VT_BSTR;
    bad.bstrVal = nullptr;
    EXPECT_EQ(p.Set(&param::kBitrate, &bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(p.Set(nullptr, &bad), E_POINTER);
}

TEST(ComponentSettings, Mpeg2DvdAsTheHandlerSetsIt) {
    ModuleParameters p;
    SetI4(p, param::kVideoPreset, 4);
    SetI4(p, param::kRateControl, 1);
    SetI4(p, param::kBitrate, 8000);
    SetI4(p, param::kClosedGop, 1);
    p.Commit();
    auto pal = Mpeg2VideoSettings(p, {25, 1});
    EXPECT_EQ(pal.codec, "mpeg2video");
    EXPECT_EQ(pal.bitRate, 8'000'000);
    EXPECT_EQ(pal.maxRate, 9'800'000);
    EXPECT_EQ(pal.bufferSize, 1'835'008);
    EXPECT_EQ(pal.gop, 15);
    EXPECT_TRUE(pal.closedGop);
    EXPECT_EQ(Mpeg2VideoSettings(p, {30000, 1001}).gop, 18);
}

TEST(ComponentSettings, EncoderPresetsAndBitrates) {
    struct {
        LONG preset;
        const char* profile;
        int level;
    } avc[] = {{2, "high", FF_LEVEL_UNKNOWN},
               {10, "main", 30},
               {15, "baseline", 30},
               {0, "baseline", 30},
               {5, "high", 41}};
    for (auto c : avc) {
        ModuleParameters p;
        SetI4(p, param::kVideoPreset, c.preset);
        SetI4(p, param::kAvcApplyPreset, 1);
        p.Commit();
        SetI4(p, param::kRateControl, 0);
        SetI4(p, param::kBitrate, 700'000);
        p.Commit();
        auto s = AvcSettings(p);
        EXPECT_EQ(s.x264Profile, c.profile) << c.preset;
        EXPECT_EQ(s.level, c.level) << c.preset;
        EXPECT_EQ(s.bitRate, 700'000);
    }
    ModuleParameters aac;
    SetI4(aac, param::kBitrate, 18);
    aac.Commit();
    EXPECT_EQ(AacSettings(aac).bitRate, 128'000);
    ModuleParameters mp2;
    SetI4(mp2, param::kBitrate, 13);
    mp2.Commit();
    EXPECT_EQ(Mp2Settings(mp2).bitRate, 384'000);
    EXPECT_EQ(BitrateIndex(kMpegAudioKbit.data(), 14, 192), 9);
    EXPECT_EQ(BitrateIndex(kMpegAudioKbit.data(), 14, 400), 13);
    EXPECT_EQ(BitrateIndex(kAacKbit.data(), 28, 128), 18);
    EXPECT_EQ(BitrateIndex(kAacKbit.data(), 28, 32), 10);
}

TEST(ComponentSettings, ConvertersAndMultiplexers) {
    ModuleParameters rate;
    SetUI4(rate, param::kFrameRate, ULONG(LONG(-2997)));
    rate.Commit();
    EXPECT_EQ(av_cmp_q(ConverterRate(rate), AVRational{30000, 1001}), 0);
    ModuleParameters size;
    SetUI4(size, param::kResizeEnabled, 1);
    SetUI4(size, param::kResizeWidth, 1920);
    SetUI4(size, param::kResizeHeight, 1080);
    SetUI4(size, param::kResizeFullHd, 1);
    size.Commit();
    int w = 0, h = 0;
    ASSERT_TRUE(ResizerSize(size, &w, &h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    ModuleParameters mux;
    SetI4(mux, param::kMp4MuxFirst, 2);
    SetI4(mux, param::kMp4MuxSecond, 0);
    mux.Commit();
    EXPECT_EQ(Mp4MuxFormat(mux), "3gp");
    ModuleParameters ps;
    SetI4(ps, param::kProgramStreamMux, 7);
    ps.Commit();
    EXPECT_EQ(ProgramStreamMuxFormat(ps), "dvd");
}
