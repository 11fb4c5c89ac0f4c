// Playlist and button-sound files: sizes and bytes of the small cases, and whole folders read
// back by libbluray (bdcheck titles / sound) and bd_list_titles; sound samples compared with sox.
#include "AuthoringJob.h"
#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "DatabaseBuffer.h"
#include "NavigationFilesAuthor.h"
#include "PlayListWriter.h"
#include "SoundFileWriter.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using namespace oltaric;

namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

std::unique_ptr<AuthoringJob> NewJob(const std::string& folder) {
    auto job = std::make_unique<AuthoringJob>();
    std::memset(job.get(), 0, sizeof(AuthoringJob));
    std::strncpy(job->BDFolder, folder.c_str(), kPathSize - 1);
    CreateBDFolderTree(folder, false);
    return job;
}

// A clip information file of one AVC 1080p24 video and `audio` AC-3 streams (plus a PG stream
// and a text subtitle stream when asked), presentation 1 s to 61 s (90 kHz in the record).
void WriteClip(const std::string& folder, int clip, int audio, bool subtitles = false) {
    auto r = std::make_unique<ClipInfoRecord>();
    r->TsRecordingRate = 6000000;
    r->SourcePacketCount = 32;
    r->ApplicationType = 1;
    r->EpStreamType = 1;
    r->PresentationStartTime = 90000;
    r->PresentationEndTime = 61 * 90000;
    r->VideoCount = 1;
    ClipStreamSlot& v = r->StreamSlot[kSlotVideo];
    v.Pid = 0x1011;
    v.CodingType = 0x1B;
    v.VideoFormat = 6;
    v.FrameRate = 1;
    v.AspectRatio = 3;
    for (int a = 0; a < audio; ++a) {
        ClipStreamSlot& s = r->StreamSlot[kSlotAudio + a];
        s.Pid = std::uint16_t(0x1100 + a);
        s.CodingType = 0x81;
        s.AudioPresentationType = 3;
        s.SamplingFrequency = 1;
        s.AudioLanguage = a ? 0x646575 : 0x656E67; // "deu", "eng"
    }
    r->AudioCount = std::uint8_t(audio);
    if (subtitles) {
        r->PgCount = 1;
        r->StreamSlot[kSlotPg] = ClipStreamSlot{0, 0, 0, 0x1200, 0x90, 0, 0, 0, 0, 0, 0, 0, 0x667261, 0, 0, 0};
        r->TextStCount = 1;
        r->StreamSlot[kSlotTextSt] = ClipStreamSlot{0, 0, 0, 0x1800, 0x92, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x656E67};
    }
    r->StreamTotal = std::uint8_t(1 + audio + (subtitles ? 2 : 0));
    EntryPointBuffers ep;
    ep.AddEntry(90000, 0, 1);
    ep.BuildCoarseTable();
    CWorker w;
    ASSERT_EQ(WriteClipInformationFiles(w, folder, clip, *r, ep), 0);
    // An empty clip file is enough for the readers of the playlists.
    char name[64];
    std::snprintf(name, sizeof name, "/BDMV/STREAM/%05d.m2ts", clip);
    testutil::WriteFile(folder + name, std::string(32 * 192, '\0'));
}

std::vector<std::uint8_t> WritePlayList(const std::string& folder, const AuthoringPlayList& p,
                                        const PlayListMarkList& marks) {
    std::vector<std::uint8_t> buffer(kDatabaseBufferSize, 0);
    CPlayListWriter w;
    w.m_pPlayList = &p;
    w.m_pMarks = &marks;
    buffer.resize(w.Write(buffer, folder));
    return buffer;
}

void SavePlayList(const std::string& folder, int n, const std::vector<std::uint8_t>& bytes) {
    char name[64];
    std::snprintf(name, sizeof name, "/BDMV/PLAYLIST/%05d.mpls", n);
    ASSERT_TRUE(WriteWholeFile(folder + name, bytes));
}

} // namespace

TEST(PlayListWriter, OneItemOneMarkHasTheDocumentedSizes) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path());
    WriteClip(dir.Path(), 0, 1);
    auto p = std::make_unique<AuthoringPlayList>();
    std::memset(p.get(), 0, sizeof *p);
    p->PlayList_Playback_Type = 1;
    p->PlayItem_Count = 1;
    PlayListMarkList marks;
    marks.Add(1, 0, 45000);
    auto b = WritePlayList(dir.Path(), *p, marks);
    ASSERT_EQ(b.size(), 170u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "MPLS0100");
    EXPECT_EQ(Be32(b, 8), 58u);
    EXPECT_EQ(Be32(b, 12), 150u);
    EXPECT_EQ(Be32(b, 16), 0u);
    EXPECT_EQ(Be32(b, 40), 14u); // AppInfoPlayList length
    EXPECT_EQ(Be32(b, 58), 88u); // PlayList() length
    EXPECT_EQ(b[68] << 8 | b[69], 80); // PlayItem length
    EXPECT_EQ(std::string(b.begin() + 70, b.begin() + 79), "00000M2TS");
    EXPECT_EQ(Be32(b, 82), 45000u); // IN = clip start (45 kHz)
    EXPECT_EQ(Be32(b, 86), 61u * 45000u);
    EXPECT_EQ(b[102] << 8 | b[103], 46); // STN_table length
    EXPECT_EQ(Be32(b, 150), 16u);
}

TEST(PlayListWriter, UoMaskOfAllFlags) {
    std::uint8_t flags[28];
    std::memset(flags, 1, sizeof flags);
    bits::BitWriter w;
    CPlayListWriter::WriteUoMask(w, flags);
    EXPECT_EQ(w.Data(), (std::vector<std::uint8_t>{0x3D, 0xBF, 0xFD, 0xFF, 0x40, 0, 0, 0}));
    std::uint8_t one[28] = {};
    one[4] = 1;
    bits::BitWriter w2;
    CPlayListWriter::WriteUoMask(w2, one);
    EXPECT_EQ(w2.Data(), (std::vector<std::uint8_t>{0x01, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PlayListWriter, MissingClipInformationIsAFailureNotAShortList) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path());
    WriteClip(dir.Path(), 0, 1);
    auto p = std::make_unique<AuthoringPlayList>();
    std::memset(p.get(), 0, sizeof *p);
    p->PlayItem_Count = 2;
    p->PlayItem[1].PlayItem_Link_Title_No = 7; // no such clip
    PlayListMarkList marks;
    EXPECT_TRUE(WritePlayList(dir.Path(), *p, marks).empty());
    p->PlayItem_Count = 1;
    p->SubPath_Count = 1;
    p->SubPath[0].SubPath_Link_Title_No = 9;
    EXPECT_TRUE(WritePlayList(dir.Path(), *p, marks).empty());
}

// Two playlists over three clips, read back through libbluray: items, IN/OUT, streams with PIDs
// and languages (sub-path streams merged after the item's own), still mode and chapters.
TEST(PlayListWriter, FolderReadsBackThroughLibbluray) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path());
    WriteClip(dir.Path(), 0, 2, true);
    WriteClip(dir.Path(), 1, 1);
    WriteClip(dir.Path(), 2, 1);
    job->Title_Count = 2;
    job->MovieObj_Count = 1;
    ASSERT_EQ(WriteNavigationFiles(CWorker{}, *job), 0);

    auto p = std::make_unique<AuthoringPlayList>();
    std::memset(p.get(), 0, sizeof *p);
    p->PlayList_Playback_Type = 1;
    p->PlayItem_Count = 2;
    p->PlayItem[0].PlayItem_Link_Title_No = 0;
    p->PlayItem[0].Connection_Condition = 1;
    p->PlayItem[1].PlayItem_Link_Title_No = 1;
    p->PlayItem[1].Connection_Condition = 1;
    p->PlayItem[1].Still_Mode = 1;
    p->PlayItem[1].Still_Time = 5;
    PlayListMarkList marks;
    marks.Add(1, 0, 45000);
    marks.Add(1, 0, 45000 + 10 * 45000);
    marks.Add(1, 1, 45000);
    auto b0 = WritePlayList(dir.Path(), *p, marks);
    ASSERT_FALSE(b0.empty());
    SavePlayList(dir.Path(), 0, b0);

    std::memset(p.get(), 0, sizeof *p);
    p->PlayList_Playback_Type = 1;
    p->PlayItem_Count = 1;
    p->PlayItem[0].PlayItem_Link_Title_No = 1;
    p->PlayItem[0].Connection_Condition = 1;
    p->SubPath_Count = 1;
    p->SubPath[0] = AuthoringSubPath{2, 0, 2, 0}; // audio sub path of clip 2, synchronous with item 0
    PlayListMarkList none;
    auto b1 = WritePlayList(dir.Path(), *p, none);
    ASSERT_FALSE(b1.empty());
    SavePlayList(dir.Path(), 1, b1);

    std::string out = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + dir.Path() + "'").text;
    EXPECT_NE(out.find("playlist=00000 duration=10800000 clips=2 chapters=3 marks=3"), std::string::npos) << out;
    EXPECT_NE(out.find(" clip[0] id=00000 in=90000 out=5490000"), std::string::npos) << out;
    EXPECT_NE(out.find(" clip[1] id=00001 in=90000 out=5490000 start=5400000 still_mode=1 still_time=5"),
              std::string::npos) << out;
    EXPECT_NE(out.find("  video[0] pid=0x1011 coding_type=0x1b format=6 rate=1"), std::string::npos) << out;
    EXPECT_NE(out.find("  audio[0] pid=0x1100 coding_type=0x81 format=3 rate=1 aspect=0 char_code=0 lang=eng"),
              std::string::npos) << out;
    EXPECT_NE(out.find("  audio[1] pid=0x1101 coding_type=0x81 format=3 rate=1 aspect=0 char_code=0 lang=deu"),
              std::string::npos) << out;
    EXPECT_NE(out.find("  pg[0] pid=0x1200 coding_type=0x90 format=0 rate=0 aspect=0 char_code=0 lang=fra"),
              std::string::npos) << out;
    EXPECT_NE(out.find("  pg[1] pid=0x1800 coding_type=0x92 format=0 rate=0 aspect=0 char_code=1 lang=eng"),
              std::string::npos) << out;
    EXPECT_NE(out.find(" chapter[1] start=900000"), std::string::npos) << out;
    EXPECT_NE(out.find(" chapter[2] start=5400000"), std::string::npos) << out;
    EXPECT_NE(out.find("playlist=00001 duration=5400000 clips=1 chapters=0 marks=0"), std::string::npos) << out;

    // The sub path's audio stream is the second audio stream of the item (entry type 2).
    auto b = b1;
    std::size_t stn = 58 + 10 + 34;
    EXPECT_EQ(b[stn + 5], 2); // audio entries
    EXPECT_EQ(b[stn + 16 + 16 + 16 + 1], 2);
    EXPECT_EQ(b[stn + 16 + 16 + 16 + 2], 0); // sub path 0
    if (testutil::HasTool("bd_list_titles")) {
        std::string l = testutil::Run("bd_list_titles -a -l '" + dir.Path() + "' 2>&1").text;
        EXPECT_NE(l.find("00000.mpls"), std::string::npos) << l;
        EXPECT_NE(l.find("chapters:   3"), std::string::npos) << l;
    }
}

namespace {

std::string SoxWav(const std::string& dir, const std::string& name, const std::string& args) {
    std::string path = dir + "/" + name;
    testutil::Run("sox -n " + args + " '" + path + "' synth 0.2 sine 440 2>&1");
    return path;
}

std::string SoundTool(const std::string& dir) { return testutil::Run(testutil::BinDir() + "/bdcheck sound '" + dir + "'").text; }

} // namespace

TEST(SoundFileWriter, StereoAndMonoSoundsReadBackThroughLibbluray) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path() + "/disc");
    job->Title_Count = 1;
    job->MovieObj_Count = 1;
    ASSERT_EQ(WriteNavigationFiles(CWorker{}, *job), 0);
    std::string stereo = SoxWav(dir.Path(), "s.wav", "-r 48000 -b 16 -c 2");
    std::string mono = SoxWav(dir.Path(), "m.wav", "-r 48000 -b 16 -c 1");
    std::strcpy(job->Button_Sound_File[0], stereo.c_str());
    std::strcpy(job->Button_Sound_File[2], mono.c_str()); // slot 1 empty: the mono sound is number 1
    CSoundFileWriter w;
    ASSERT_EQ(w.Write(*job), 0);
    std::string path = CSoundFileWriter::SoundFilePath(job->BDFolder);
    std::string f = testutil::ReadFile(path);
    ASSERT_GE(f.size(), 66u);
    std::vector<std::uint8_t> b(f.begin(), f.end());
    EXPECT_EQ(f.substr(0, 8), "BCLK0200");
    EXPECT_EQ(Be32(b, 8), 66u);
    EXPECT_EQ(Be32(b, 40), 22u);
    EXPECT_EQ(b[45], 2);
    EXPECT_EQ(b[46], 0x31);
    EXPECT_EQ(b[47], 0x40);
    EXPECT_EQ(Be32(b, 48), 0u);
    EXPECT_EQ(Be32(b, 52), 9600u * 4);
    EXPECT_EQ(b[56], 0x11);
    EXPECT_EQ(Be32(b, 58), 9600u * 4);
    EXPECT_EQ(Be32(b, 62), 9600u * 2);
    EXPECT_EQ(f.size(), 66u + 9600 * 6);

    std::string frames = testutil::Run("soxi -s '" + stereo + "'").text;
    std::string out = SoundTool(job->BDFolder);
    EXPECT_NE(out.find("sound[0] channels=2 frames=" + frames.substr(0, frames.size() - 1)), std::string::npos) << out;
    EXPECT_NE(out.find("sound[1] channels=1 frames=9600"), std::string::npos) << out;
    EXPECT_NE(out.find("sound_effects=2"), std::string::npos) << out;
    // the samples libbluray hands out are the WAV's (decoded by sox, checksummed the same way)
    std::string raw = testutil::Run("sox '" + stereo + "' -t raw -e signed -b 16 -L -").text;
    unsigned long long sum = 0;
    for (std::size_t k = 0; k + 1 < raw.size(); k += 2)
        sum = sum * 31 + std::uint16_t(std::uint8_t(raw[k]) | std::uint8_t(raw[k + 1]) << 8);
    EXPECT_NE(out.find("sound[0] channels=2 frames=9600 checksum=" + std::to_string(sum)), std::string::npos) << out;
}

// The samples are taken from the data chunk where it lies: a chunk after the data is not sound.
TEST(SoundFileWriter, SamplesComeFromTheDataChunkWhereItLies) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path() + "/disc");
    std::string wav = SoxWav(dir.Path(), "s.wav", "-r 48000 -b 16 -c 2");
    std::string bytes = testutil::ReadFile(wav);
    std::string tail = std::string("LIST") + std::string("\x06\0\0\0", 4) + "abcdef";
    testutil::WriteFile(wav + "2", bytes + tail);
    std::strcpy(job->Button_Sound_File[0], (wav + "2").c_str());
    CSoundFileWriter w;
    ASSERT_EQ(w.Write(*job), 0);
    std::string f = testutil::ReadFile(CSoundFileWriter::SoundFilePath(job->BDFolder));
    ASSERT_EQ(f.size(), 56u + (bytes.size() - 44));
    // the first sample pair, swapped
    EXPECT_EQ(f[56], bytes[45]);
    EXPECT_EQ(f[57], bytes[44]);
}

struct RefusedWav {
    const char* name;
    std::string args; // sox format options, or "" for a file without "fmt "
};

class SoundRefused : public ::testing::TestWithParam<RefusedWav> {};

TEST_P(SoundRefused, WholeFileIsRefusedAndNothingIsLeft) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path() + "/disc");
    std::string good = SoxWav(dir.Path(), "good.wav", "-r 48000 -b 16 -c 2");
    std::string bad = dir.Path() + "/bad.wav";
    if (GetParam().args.empty())
        testutil::WriteFile(bad, std::string("RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd", 24));
    else
        bad = SoxWav(dir.Path(), "bad.wav", GetParam().args);
    std::strcpy(job->Button_Sound_File[0], good.c_str());
    std::strcpy(job->Button_Sound_File[1], bad.c_str());
    CSoundFileWriter w;
    EXPECT_EQ(w.Write(*job), -1);
    EXPECT_FALSE(std::filesystem::exists(CSoundFileWriter::SoundFilePath(job->BDFolder)));
}

INSTANTIATE_TEST_SUITE_P(Wav, SoundRefused,
                         ::testing::Values(RefusedWav{"Rate44100", "-r 44100 -b 16 -c 2"},
                                           RefusedWav{"EightBits", "-r 48000 -b 8 -c 1"},
                                           RefusedWav{"SixChannels", "-r 48000 -b 16 -c 6"},
                                           RefusedWav{"NoFmtChunk", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFileWriter, NoUsableSlotIsAWarning) {
    testutil::TempDir dir;
    auto job = NewJob(dir.Path());
    std::strcpy(job->Button_Sound_File[0], (dir.Path() + "/missing.wav").c_str());
    CSoundFileWriter w;
    EXPECT_EQ(w.Write(*job), -1);
    EXPECT_FALSE(std::filesystem::exists(CSoundFileWriter::SoundFilePath(job->BDFolder)));
}
