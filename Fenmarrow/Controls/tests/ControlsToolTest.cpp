// The controls server through controls-tool: the classes by ProgID, property streams written by an
// independent generator (round trips, older and newer versions, cut streams, the knob's and the
// button's bytes), the time text against independent computations, paintings checked by geometry,
// and the event sequences of input.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace {

using namespace controlstest;

std::string SourceDir() {
    return std::string(CONTROLS_TEST_SOURCE_DIR);
}

class ControlsTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libcontrols.so")).c_str()), 0);
        ASSERT_EQ(std::system((Bin("regsvr") + " -s " + Bin("libRavelin.so")).c_str()), 0);
    }
    // The generator's streams of a version into the scratch folder.
    void MakeStreams(const std::string& dir, const char* version) {
        ASSERT_EQ(RunCommand("python3 " + SourceDir() + "/tests/make_streams.py '" + dir + "' " + version).status, 0);
    }
    ScratchDir scratch;
};

struct Stream {
    const char* name;
    const char* progId;
    const char* values; // as controls-tool load prints them
};

const Stream kStreams[] = {
    {"meter", "ZelmoControls.LevelMeter.1",
     "_cx=423\n_cy=3704\nPosition=-60\nMin=-60\nGreenMax=-20\nYellowMax=-6\nRedMax=0\nHorizontal=FALSE\n"},
    {"scale", "ZelmoControls.AxisCtrl",
     "_cx=635\n_cy=3704\nBegin=-60\nEnd=0\nHorizontal=FALSE\nTransparent=FALSE\nLeftMargin=0\nRightMargin=0\n"
     "TopMargin=5\nBottomMargin=5\nLabel=dB\nLogarithmic=FALSE\nDuplicates=2\nSpaceBetweenDuplicates=10\n"},
    {"knob", "ZelmoControls.KnobCtrl.1",
     "_cx=1244\n_cy=1508\nMin=-41\nMax=12\nPosition=0\nExponent=0\nLogarithmic=FALSE\nMinIsInfinity=TRUE\n"
     "MaxIsInfinity=FALSE\nUnitName=dB\n"},
    {"button", "ZelmoControls.ExButton.1",
     "_cx=635\n_cy=635\nBackColor=0x00A84A10\nPicture=none\nNormalState=picture 24x24\nHooverState=picture 24x24\n"
     "PushedState=picture 24x24\nLabelText=\nMode=2\nEnabled=TRUE\nColorSet=0\n"},
    {"ruler", "ZelmoControls.TimeLineCtrl.1",
     "_cx=18521\n_cy=794\nBegin=0\nEnd=100000000\nTransparent=FALSE\nUnitsPerSec=10000000\nBeatsPerBar=3\n"
     "SamplesPerBeat=3\nMode=1\n"},
    {"slider", "ZelmoControls.ExSliderCtrl.1",
     "_cx=7937\n_cy=1587\nHorizontal=TRUE\nMin=-100\nMax=0\nPosition=-25\nExponent=-1\nLogarithmic=FALSE\n"
     "MinIsInfinity=TRUE\nMaxIsInfinity=FALSE\nUnitName=dB\nLeftMargin=20\nRightMargin=50\nRulerTicks=10\n"},
    {"header", "ZelmoControls.HeaderCtrl.1", "_cx=10583\n_cy=1561\nHeaderTitle=Biblioteca\n"},
};

TEST_F(ControlsTool, ListsTheTwelveClasses) {
    Result r = RunCommand(Tool() + " classes");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    int ok = 0;
    for (std::string line; std::getline(lines, line);)
        ok += line.size() > 3 && line.compare(line.size() - 3, 3, " ok") == 0;
    EXPECT_EQ(ok, 12) << r.out;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Multitrack.RackCtrl.1 {5A072368-F991-4CDA-B6F3-B9399CE71D24} ok"), std::string::npos);
    EXPECT_NE(r.out.find("Multitrack.AudioStripPage.1 {E4C5E8A4-7827-471B-AC7D-89A7868C94FE} ok"), std::string::npos);
    EXPECT_NE(r.out.find("ZelmoControls.CurveCtrl.1 {AF4FCB63-4A35-4BB8-9C34-75A6750161A3} ok"), std::string::npos);
    EXPECT_NE(r.out.find("ZelmoControls.TimeLineCtrl.1 {B2E69094-CDA1-455A-9F0F-F50A22357D4E} ok"), std::string::npos);
}

TEST_F(ControlsTool, GeneratedStreamsRoundTripAndLoad) {
    MakeStreams(scratch.Path(), "0900");
    for (const auto& s : kStreams) {
        const std::string in = scratch.File(std::string(s.name) + ".bin"), out = scratch.File(std::string(s.name) + ".out");
        ASSERT_EQ(RunCommand(Tool() + " roundtrip " + s.progId + " '" + in + "' '" + out + "'").status, 0) << s.name;
        EXPECT_EQ(ReadFile(out), ReadFile(in)) << s.name;
        Result r = RunCommand(Tool() + " load " + s.progId + " '" + in + "'");
        EXPECT_EQ(r.status, 0) << s.name;
        EXPECT_EQ(r.out, s.values) << s.name;
    }
}

TEST_F(ControlsTool, OlderVersionsLoadAlikeAndNewerAreRefused) {
    ScratchDir older, newer;
    MakeStreams(scratch.Path(), "0900");
    MakeStreams(older.Path(), "0710");
    MakeStreams(newer.Path(), "0901");
    for (const auto& s : kStreams) {
        const std::string name = std::string(s.name) + ".bin";
        Result r = RunCommand(Tool() + " load " + s.progId + " '" + older.File(name) + "'");
        EXPECT_EQ(r.status, 0) << s.name;
        EXPECT_EQ(r.out, s.values) << s.name;
        ASSERT_EQ(RunCommand(Tool() + " roundtrip " + s.progId + " '" + older.File(name) + "' '" + older.File("o") + "'").status,
                  0);
        EXPECT_EQ(ReadFile(older.File("o")), ReadFile(scratch.File(name))) << "saved as 0x0900: " << s.name;
        r = RunCommand(Tool() + " load " + s.progId + " '" + newer.File(name) + "' 2>/dev/null");
        EXPECT_NE(r.status, 0) << s.name;
        EXPECT_NE(r.out.find("refused 0x80004005"), std::string::npos) << s.name;
    }
    // Nothing is read from a newer stream: the defaults are printed.
    Result r = RunCommand(Tool() + " load ZelmoControls.KnobCtrl.1 '" + newer.File("knob.bin") + "' 2>/dev/null");
    EXPECT_NE(r.out.find("Min=0\nMax=100\n"), std::string::npos) << r.out;
}

TEST_F(ControlsTool, CutStreamKeepsTheEarlierEntries) {
    MakeStreams(scratch.Path(), "0900");
    std::string knob = ReadFile(scratch.File("knob.bin"));
    // Cut inside UnitName: everything before it is loaded, the unit keeps its default.
    std::string cut = knob.substr(0, knob.size() - 3);
    {
        std::FILE* f = std::fopen(scratch.File("cut.bin").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(cut.data(), 1, cut.size(), f);
        std::fclose(f);
    }
    Result r = RunCommand(Tool() + " load ZelmoControls.KnobCtrl.1 '" + scratch.File("cut.bin") + "' 2>/dev/null");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Min=-41\nMax=12\nPosition=0\nExponent=0\nLogarithmic=FALSE\nMinIsInfinity=TRUE\n"
                         "MaxIsInfinity=FALSE\nUnitName=\nrefused 0x80004005\n"),
              std::string::npos)
        << r.out;
}

TEST_F(ControlsTool, SavedBytesOfKnobAndButton) {
    ASSERT_EQ(RunCommand(Tool() + " save ZelmoControls.KnobCtrl.1 '" + scratch.File("k.bin") + "' UnitName=dB").status, 0);
    const std::string knob = ReadFile(scratch.File("k.bin"));
    const std::string tail("\x08\x00\x06\x00\x00\x00\x64\x00\x42\x00\x00\x00", 12);
    ASSERT_GE(knob.size(), tail.size());
    EXPECT_EQ(knob.substr(knob.size() - tail.size()), tail);
    // A button without a picture stores 16 zero bytes for it.
    ASSERT_EQ(RunCommand(Tool() + " save ZelmoControls.ExButton.1 '" + scratch.File("b.bin") + "' LabelText=Hola").status, 0);
    const std::string button = ReadFile(scratch.File("b.bin"));
    EXPECT_EQ(button.substr(12 + 6, 2), std::string("\x09\x00", 2));
    EXPECT_EQ(button.substr(12 + 8, 16), std::string(16, '\0'));
    // A picture saved from a BMP file: identify reads the bitmap inside the entry.
    ASSERT_EQ(RunCommand("convert -size 24x16 xc:orange BMP3:'" + scratch.File("p.bmp") + "'").status, 0);
    ASSERT_EQ(RunCommand(Tool() + " save ZelmoControls.ExButton.1 '" + scratch.File("p.bin") + "' 'Picture=" +
                  scratch.File("p.bmp") + "'")
                  .status,
              0);
    const std::string withPicture = ReadFile(scratch.File("p.bin"));
    const std::size_t at = 12 + 6 + 2 + 16; // version, extent, BackColor, picture type and class
    ASSERT_GT(withPicture.size(), at + 8);
    EXPECT_EQ(withPicture.substr(at, 4), std::string("\x6C\x74\x00\x00", 4));
    const unsigned char* n = reinterpret_cast<const unsigned char*>(withPicture.data() + at + 4);
    const std::size_t size = n[0] | n[1] << 8 | n[2] << 16 | std::size_t(n[3]) << 24;
    ASSERT_LE(at + 8 + size, withPicture.size());
    {
        std::FILE* f = std::fopen(scratch.File("inside.bmp").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(withPicture.data() + at + 8, 1, size, f);
        std::fclose(f);
    }
    Result id = RunCommand("identify -format '%m %wx%h' '" + scratch.File("inside.bmp") + "'");
    EXPECT_EQ(id.status, 0);
    EXPECT_EQ(id.out.substr(0, 3), "BMP");
    EXPECT_NE(id.out.find("24x16"), std::string::npos) << id.out;
}

TEST_F(ControlsTool, TimeTextExamples) {
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"--mode 0 --units 1000 3725500", "01:02:05:500\n"},
        {"--mode 1 --units 1000 3725500", "62m 05s:500\n"},
        {"--mode 5 --units 1000 3725500", "3725500 ms\n"},
        {"--mode 2 --units 1000 --beats 4 --per-beat 1000 5250", "2:2:250\n"},
        {"--mode 4 --units 1000 1234567", "1 234 567\n"},
        {"--mode 4 --units 1000 -1234567", "-1 234 567\n"},
        {"--mode 4 --units 1000 123", "123\n"},
        {"--mode 0 --units 1000 --parse 01:02:05:5", "3725500\n"},
        {"--mode 0 --units 1000 --parse 12", "0\n"},
        {"--mode 1 --units 1000 --parse 01:02:05:5", "0\n"},
        {"--mode 0 --units 1000 --step 4 -100 00:01:00:000", "00:00:00:000\n"},
        {"--mode 4 --units 1000 --ticks", "base 1\n0 1 1\n"},
    };
    for (const auto& c : cases) {
        Result r = RunCommand(Tool() + " timetext " + c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST_F(ControlsTool, TimeTextAgreesWithIndependentComputations) {
    std::mt19937_64 rng(20261227);
    std::uniform_int_distribution<long long> seconds(0, 86399), millis(0, 999);
    for (int i = 0; i < 12; ++i) {
        const long long s = seconds(rng), ms = millis(rng), units = 10000000;
        const long long position = (s * 1000 + ms) * (units / 1000);
        const std::string p = std::to_string(position);
        // Clock time from date(1).
        Result clock = RunCommand("date -u -d @" + std::to_string(s) + "." + std::to_string(1000 + ms).substr(1) +
                           " +%H:%M:%S:%3N");
        EXPECT_EQ(RunCommand(Tool() + " timetext --mode 0 --units 10000000 " + p).out, clock.out) << p;
        // Minutes, time code and milliseconds from awk.
        const std::string awk = "awk 'BEGIN{s=" + std::to_string(s) + ";ms=" + std::to_string(ms) +
                                ";printf \"%dm %02ds:%03d\\n%02d:%02d:%02d:%02d\\n%d ms\\n\", int(s/60), s%60, ms,"
                                " int(s/3600), int(s/60)%60, s%60, int(ms/40), s*1000+ms}'";
        std::istringstream expected(RunCommand(awk).out);
        std::string minutes, timecode, milliseconds;
        std::getline(expected, minutes), std::getline(expected, timecode), std::getline(expected, milliseconds);
        EXPECT_EQ(RunCommand(Tool() + " timetext --mode 1 --units 10000000 " + p).out, minutes + "\n") << p;
        EXPECT_EQ(RunCommand(Tool() + " timetext --mode 3 --units 10000000 " + p).out, timecode + "\n") << p;
        EXPECT_EQ(RunCommand(Tool() + " timetext --mode 5 --units 10000000 " + p).out, milliseconds + "\n") << p;
    }
}

TEST_F(ControlsTool, PaintingsByGeometry) {
    const std::string ruler = scratch.File("ruler.png");
    ASSERT_EQ(RunCommand(Tool() + " shot ZelmoControls.TimeLineCtrl.1 '" + ruler +
                  "' --size 700x30 Begin=0 End=100000000 UnitsPerSec=10000000")
                  .status,
              0);
    EXPECT_EQ(RunCommand("identify -format '%wx%h' '" + ruler + "'").out, "700x30");
    const std::string line = "204,225,235", back = "16,74,168";
    for (int x : {0, 70, 140, 630}) {
        EXPECT_EQ(Pixel(ruler, x, 17), line) << x;
        EXPECT_EQ(Pixel(ruler, x, 29), line) << x;
        EXPECT_EQ(Pixel(ruler, x + 1, 27), back) << x;
    }
    for (int x : {7, 14, 63, 77}) {
        EXPECT_EQ(Pixel(ruler, x, 26), line) << x;
        EXPECT_EQ(Pixel(ruler, x, 29), line) << x;
        EXPECT_EQ(Pixel(ruler, x, 25), back) << x;
    }
    // The meter at -30 differs from the meter at -60 only in columns 2 to 49.
    const std::string meter = "ZelmoControls.LevelMeter.1 --size 100x12 Min=-60 GreenMax=-20 YellowMax=-6 RedMax=0 "
                              "Horizontal=TRUE";
    ASSERT_EQ(RunCommand(Tool() + " shot " + meter.substr(0, 26) + " '" + scratch.File("m30.png") + "'" + meter.substr(26) +
                  " Position=-30")
                  .status,
              0);
    ASSERT_EQ(RunCommand(Tool() + " shot " + meter.substr(0, 26) + " '" + scratch.File("m60.png") + "'" + meter.substr(26) +
                  " Position=-60")
                  .status,
              0);
    Result diff = RunCommand("convert '" + scratch.File("m30.png") + "' '" + scratch.File("m60.png") +
                      "' -compose difference -composite -threshold 0 -format '%@' info:");
    EXPECT_EQ(diff.out, "48x12+2+0");
    // A framed button in colour set 0: outline and face.
    const std::string button = scratch.File("button.png");
    ASSERT_EQ(RunCommand(Tool() + " shot ZelmoControls.ExButton.1 '" + button + "' --size 120x40 ColorSet=0").status, 0);
    EXPECT_EQ(Pixel(button, 0, 0), "38,80,121");
    EXPECT_EQ(Pixel(button, 0, 20), "38,80,121");
    EXPECT_EQ(Pixel(button, 60, 20), "241,234,182");
}

TEST_F(ControlsTool, ReplayedInput) {
    struct Case {
        const char* progId;
        const char* size;
        const char* events;
        const char* fired;
    } cases[] = {
        {"ZelmoControls.KnobCtrl.1", "60x70", "put Position 95\nkey PageUp\n", "event PositionChanged 100\n"},
        {"ZelmoControls.KnobCtrl.1", "60x70", "put Position 50\nwheel 60\nwheel 240\n",
         "event PositionChanged 50\nevent PositionChanged 52\n"},
        {"ZelmoControls.KnobCtrl.1", "60x70", "key Space\ntype 1000\nkey Enter\n",
         "event PositionChanged 0\nevent PositionChanged 1000\nevent PositionChanged 100\n"},
        {"ZelmoControls.ExSliderCtrl.1", "300x60", "put Position 95\nkey PageUp\nkey Left\n",
         "event PositionChanged 100\nevent PositionChanged 99\n"},
        {"ZelmoControls.ExButton.1", "100x30", "down 10 10\nmove 200 10\nup 200 10\n", ""},
        {"ZelmoControls.ExButton.1", "100x30", "down 10 10\nmove 200 10\nmove 50 10\nup 50 10\n", "event FireClick\n"},
        {"ZelmoControls.ExButton.1", "100x30", "put Enabled FALSE\ndown 10 10\nup 10 10\n", ""},
    };
    for (const auto& c : cases) {
        const std::string events = scratch.File("events.txt");
        WriteText(events, c.events);
        Result r = RunCommand(Tool() + " replay " + c.progId + " --size " + c.size + " '" + events + "'");
        EXPECT_EQ(r.status, 0) << c.events;
        EXPECT_EQ(r.out.substr(0, r.out.find("_cx=")), c.fired) << c.events;
    }
}

// The curve editor at 200 x 200: the events other than the owner-draw ones, and the points.
TEST_F(ControlsTool, CurveEditorReplays) {
    struct Case {
        const char* events;
        const char* fired;
        const char* state;
    } cases[] = {
        {"down 100 100\nup 100 100\n", "event PointAdded 1 0.5 0.5\nevent FocusChanged 1\n",
         "active 1\npoint 0 0 0 4\npoint 1 0.5 0.5 1\npoint 2 1 0 4\n"},
        {"rdown 8 192\nrdown 192 192\n", "", "active 0\npoint 0 0 0 4\npoint 1 1 0 4\n"},
        {"down 100 100\nup 100 100\nkey Delete\nkey Delete\nkey Delete\n",
         "event PointAdded 1 0.5 0.5\nevent FocusChanged 1\nevent PointDeleted 1\nevent PointDeleted 1\n"
         "event FocusChanged 0\nevent FocusChanged 0\n",
         "active 0\npoint 0 0 0 4\n"},
        {"put MinPointCount 4\nput MaxPointCount 1\n",
         "event PointAdded 0 0 0\nevent FocusChanged 0\nevent PointAdded 0 0 0\nevent FocusChanged 0\n",
         "active 0\npoint 0 0 0 0\n"},
        {"put Static TRUE\ndown 100 100\nmove 120 120\nup 120 120\ndown 8 192\nmove 50 50\nup 50 50\n", "",
         "active 0\npoint 0 0 0 4\npoint 1 1 0 4\n"},
        {"call Reset\nkey Delete\nkey Left\n", "", "active -1\n"},
    };
    for (const auto& c : cases) {
        const std::string events = scratch.File("curve.txt");
        WriteText(events, c.events);
        Result r = RunCommand(Tool() + " replay ZelmoControls.CurveCtrl.1 --size 200x200 '" + events + "'");
        EXPECT_EQ(r.status, 0) << c.events;
        std::istringstream lines(r.out);
        std::string fired, state;
        bool afterProperties = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("event ", 0) == 0 && line.rfind("event OwnerDraw ", 0) != 0)
                fired += line + "\n";
            if (afterProperties)
                state += line + "\n";
            afterProperties = afterProperties || line.rfind("Static=", 0) == 0;
        }
        EXPECT_EQ(fired, c.fired) << c.events;
        EXPECT_EQ(state, c.state) << c.events;
        EXPECT_NE(r.out.find("event OwnerDraw 1 1 1 199 199\n"), std::string::npos);
    }
}

// The multitrack view at 800 x 700 over a video track (A: 4 s at 0, B: 4 s at 3 s) and an audio
// track (3 s at 0), clips made by ffmpeg: rows of 100 pixels, 15 s over 783 pixels.
TEST_F(ControlsTool, MultitrackViewReplays) {
    const std::string video = scratch.File("v.mp4"), audio = scratch.File("a.wav");
    ASSERT_EQ(RunCommand("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=4 "
                         "-pix_fmt yuv420p '" + video + "' && ffmpeg -loglevel error -y -f lavfi -i sine=duration=3 '" +
                         audio + "'")
                  .status,
              0);
    const std::string script = scratch.File("timeline.txt");
    WriteText(script, "track video\nclip start=0 " + video + "\nclip start=3 " + video + "\ntrack audio\nclip start=0 " +
                          audio + "\n");
    const std::string head = "view 0 150000000\nextent 300000000\n";
    struct Case {
        const char* events;
        const char* fired; // the notifications and file requests
        std::string state; // after the persisted properties, from the cursor on
    } cases[] = {
        // 9 pixels right of B's start, in the top 32 pixels of A's row: a transition request.
        {"down 165 10\nup 165 10\n", "OnCoreNotification 200 unk\n",
         "cursor 0\nselected-track 0\nselection\ntrack 0 video\nclip 1 0 40000000 0 40000000\n"
         "clip 2 30000000 70000000 0 40000000\ntrack 1 audio\nclip 3 0 30000000 0 30000000\n"},
        // B dragged onto the audio row: moved in time only (x 206 to time), still on the video track.
        {"down 250 50\nmove 300 150\nup 300 150\n", "OnCoreNotification 2 unk\nOnCoreNotification 1 unk\n",
         "cursor 47892720\nselected-track 0\nselection 2\ntrack 0 video\nclip 1 0 40000000 0 40000000\n"
         "clip 2 39463601 79463601 0 40000000\ntrack 1 audio\nclip 3 0 30000000 0 30000000\n"},
        // The audio clip's left edge 78 pixels to the right.
        {"down 0 150\nmove 78 150\nup 78 150\n", "OnCoreNotification 2 unk\nOnCoreNotification 1 unk\n",
         "cursor 0\nselected-track 0\nselection\ntrack 0 video\nclip 1 0 40000000 0 40000000\n"
         "clip 2 30000000 70000000 0 40000000\ntrack 1 audio\nclip 3 14942528 30000000 14942528 30000000\n"},
        // Delete removes the selected clip and empties the selection.
        {"down 100 150\nup 100 150\nkey Delete\n",
         "OnCoreNotification 2 unk\nOnCoreNotification 1 unk\nOnCoreNotification 2 unk\nOnCoreNotification 1 unk\n",
         "cursor 19157088\nselected-track 1\nselection\ntrack 0 video\nclip 1 0 40000000 0 40000000\n"
         "clip 2 30000000 70000000 0 40000000\ntrack 1 audio\n"},
        // A dragged path moves cursor and selected track, and its drop asks for the file.
        {"drag /x/y.mp4 1 400 150\ndrop /x/y.mp4 1 400 150\n", "AddFileRequest /x/y.mp4\n",
         "cursor 76628352\nselected-track 1\nselection\ntrack 0 video\nclip 1 0 40000000 0 40000000\n"
         "clip 2 30000000 70000000 0 40000000\ntrack 1 audio\nclip 3 0 30000000 0 30000000\n"},
    };
    for (const auto& c : cases) {
        const std::string events = scratch.File("multitrack.txt");
        WriteText(events, c.events);
        Result r = RunCommand(Tool() + " replay ZelmoControls.MultitrackCtrl.1 --size 800x700 --timeline '" + script +
                              "' '" + events + "'");
        EXPECT_EQ(r.status, 0) << c.events;
        std::istringstream lines(r.out);
        std::string fired;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("event ", 0) == 0 && line.rfind("event ViewSecChanged ", 0) != 0)
                fired += line.substr(6) + "\n";
        EXPECT_EQ(fired, c.fired) << c.events;
        const auto at = r.out.find("view ");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at), head + c.state) << c.events;
    }
}

// The rack beside a seven-track timeline (a multitrack view made for it as its buddy): one strip per
// track at the track's row, the video track's without buttons, a stored gain of 0 showing the
// knob at its minimum; the shot shows the strips' backgrounds and edge lines.
TEST_F(ControlsTool, RackReplays) {
    const std::string script = scratch.File("seven.txt");
    std::string text = "track video height=120 title=Pista de vídeo\n";
    for (int i = 1; i <= 6; ++i)
        text += std::string("track audio height=") + (i == 2 ? "90" : "60") + (i == 3 ? " gain=0" : "") +
                " title=Pista de audio " + std::to_string(i) + "\n";
    WriteText(script, text);
    const std::string events = scratch.File("rack.txt"), shot = scratch.File("rack.png");
    WriteText(events, "shot " + shot + "\n");
    Result r = RunCommand(Tool() + " replay Multitrack.RackCtrl.1 --size 202x600 --timeline '" + script + "' '" + events + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto at = r.out.find("strip ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at), "strip 0 0 120 title=Pista de vídeo buttons=hidden knob=0 meter=-60\n"
                                "strip 1 120 180 title=Pista de audio 1 buttons=shown knob=0 meter=-60\n"
                                "strip 2 180 270 title=Pista de audio 2 buttons=shown knob=0 meter=-60\n"
                                "strip 3 270 330 title=Pista de audio 3 buttons=shown knob=-41 meter=-60\n"
                                "strip 4 330 390 title=Pista de audio 4 buttons=shown knob=0 meter=-60\n"
                                "strip 5 390 450 title=Pista de audio 5 buttons=shown knob=0 meter=-60\n"
                                "strip 6 450 510 title=Pista de audio 6 buttons=shown knob=0 meter=-60\n");
    // Background below the title, the light left line, the dark right line and the black bottom band;
    // below the last strip the rack's own background.
    EXPECT_EQ(Pixel(shot, 100, 150), "16,74,168");
    EXPECT_EQ(Pixel(shot, 0, 150), "200,200,255");
    EXPECT_EQ(Pixel(shot, 201, 150), "32,64,112");
    int r0 = 255, g0 = 255, b0 = 255;
    std::sscanf(Pixel(shot, 100, 179).c_str(), "%d,%d,%d", &r0, &g0, &b0);
    EXPECT_LT(r0 + g0 + b0, 40) << Pixel(shot, 100, 179);
    EXPECT_EQ(Pixel(shot, 100, 550), "16,74,168");
}

// The media list at 760 x 500 over a folder made here (a 320 x 240 video of 3 s by ffmpeg, a tagged WAV,
// a text file, a hidden file and a folder), then 45 files for the scroll range.
TEST_F(ControlsTool, MediaListReplays) {
    const std::string dir = scratch.File("media");
    ASSERT_EQ(RunCommand("mkdir -p '" + dir + "/Clips' && ffmpeg -loglevel error -y -f lavfi -i "
                         "testsrc=size=320x240:rate=10:duration=3 -pix_fmt yuv420p '" + dir +
                         "/clip.MP4' && ffmpeg -loglevel error -y -f lavfi -i sine=duration=1 -metadata "
                         "title='Canción uno' -metadata artist=Yo '" + dir + "/song.Wav' && echo x > '" + dir + "/notes.txt' && touch '" + dir + "/.hidden.mp3' '" + dir +
                         "/Clips/a.ogg'")
                  .status,
              0);
    // The tags as ffprobe reads them.
    EXPECT_EQ(RunCommand("ffprobe -v error -show_entries format_tags=title,artist -of csv=p=0 '" + dir + "/song.Wav'").out,
              "Yo,Canción uno\n");
    const std::string many = scratch.File("many");
    ASSERT_EQ(RunCommand("mkdir -p '" + many + "' && cd '" + many + "' && for i in $(seq 10 54); do touch f$i.mp3; done")
                  .status,
              0);
    const std::string listing = "item 0 video clip.MP4\ndetails 0 Size:\\t320x240\\nLength:\\t3.00 seconds\n"
                                "item 1 folder Clips\ndetails 1 Folder\nitem 2 audio song.Wav\ndetails 2 Title:\\tCanción uno\\nArtist:\\tYo\n";
    struct Case {
        std::string events, fired, state;
    } cases[] = {
        {"call SetDirectory " + dir + "\n", "", "folder " + dir + "\nselected 0\nscroll 0 0\n" + listing},
        {"call SetDirectory " + dir + "\ndown 10 110\nup 10 110\n", "",
         "folder " + dir + "\nselected 2\nscroll 0 0\n" + listing},
        {"call SetDirectory " + dir + "//\ndblclick 10 60\n", "event FolderChanged " + dir + "/Clips\n",
         "folder " + dir + "/Clips\nselected 1\nscroll 0 0\n"},
        {"call SetDirectory " + dir + "\ndblclick 10 110\n", "event FileOpen " + dir + "/song.Wav\n",
         "folder " + dir + "\nselected 2\nscroll 0 0\n" + listing},
        {"call AddSupportedExtension ogg\ncall SetDirectory " + dir + "/Clips\n", "",
         "folder " + dir + "/Clips\nselected 0\nscroll 0 0\nitem 0 audio a.ogg\ndetails 0 \n"},
        {"call SetDirectory " + many + "\ndown -5 -5\n", "", "folder " + many + "\nselected 0\nscroll 0 4\n"},
    };
    for (const auto& c : cases) {
        const std::string events = scratch.File("medialist.txt");
        WriteText(events, c.events);
        Result r = RunCommand(Tool() + " replay Controls.MediaListCtrl.1 --size 760x500 '" + events + "'");
        EXPECT_EQ(r.status, 0) << c.events;
        EXPECT_EQ(r.out.substr(0, r.out.find("_cx=")), c.fired) << c.events;
        const auto at = r.out.find("folder ");
        ASSERT_NE(at, std::string::npos) << r.out;
        std::string state = r.out.substr(at);
        if (c.state.find("scroll 0 4") != std::string::npos)
            state = state.substr(0, state.find("item "));
        EXPECT_EQ(state, c.state) << c.events;
    }
}

TEST_F(ControlsTool, TypeLibraryText) {
    Result r = RunCommand(Tool() + " typelib");
    ASSERT_EQ(r.status, 0);
    for (const char* line :
         {"library ZelmoControls {26E41B01-1765-43BB-83A2-926F1491BC69} version 1.0 lcid 0x0409 "
          "\"ZelmoControls 1 Type Library\"",
          "coclass KnobCtrl {EE928B3D-6F5C-4E28-B56F-9E73F01EC03B} \"KnobCtrl Class\"",
          "    6 propget UnitsPerBeat(__int64 pVal) \"property SamplesPerBeat\"",
          "    1 method PositionChanged(long nPosition) \"Position was changed\"",
          "    3 method ContextMenuClicked(short XPos, short YPos) \"Context menu should be displayed\"",
          "    10 method SetSmallMode(VARIANT_BOOL vbSmallMode) \"method SetSmallMode\"",
          "    -523 propputref Picture(IPictureDisp* newVal) \"property Picture\""})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    Result one = RunCommand(Tool() + " typelib ZelmoControls.HeaderCtrl");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("dispinterface _IHeaderCtrlEvents {8B9A33F3-4185-4AC9-89A5-7BC7293B4701}"),
              std::string::npos);
    EXPECT_EQ(one.out.find("KnobCtrl"), std::string::npos);
}

TEST_F(ControlsTool, GalleryShowsAndSavesItsWindow) {
    const std::string shot = scratch.File("gallery.png");
    Result r = RunCommand("QT_QPA_PLATFORM=offscreen CONTROLS_SCREENSHOT='" + shot + "' " + Bin("controls-gallery"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(RunCommand("identify -format '%wx%h' '" + shot + "'").out, "720x400");
    // The header's title band and the strip page's background.
    EXPECT_EQ(Pixel(shot, 700, 70), "16,74,168");
}

// The editor window: the ruler, the multitrack view over a script with the rack beside it and the
// media list of a folder underneath.
TEST_F(ControlsTool, GalleryEditorShowsTheViewTheRackAndTheList) {
    const std::string dir = scratch.File("editor");
    ASSERT_EQ(RunCommand("mkdir -p '" + dir + "' && ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=2 "
                         "-pix_fmt yuv420p '" + dir + "/clip.mp4'")
                  .status,
              0);
    const std::string script = scratch.File("editor.txt"), shot = scratch.File("editor.png");
    WriteText(script, "track video height=120 title=Vídeo\nclip start=0 " + dir +
                          "/clip.mp4\ntrack audio height=60 title=Audio\n");
    Result r = RunCommand("QT_QPA_PLATFORM=offscreen CONTROLS_SCREENSHOT='" + shot + "' " + Bin("controls-gallery") +
                          " --editor '" + script + "' --folder '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RunCommand("identify -format '%wx%h' '" + shot + "'").out, "1200x720");
    EXPECT_EQ(Pixel(shot, 100, 130), "16,74,168");   // the video track's strip
    EXPECT_EQ(Pixel(shot, 0, 130), "200,200,255");   // its light left edge
    EXPECT_EQ(Pixel(shot, 201, 200), "32,64,112");   // the audio strip's dark right edge (rows 150-210)
    EXPECT_EQ(Pixel(shot, 100, 300), "16,74,168");   // the rack below its strips
    EXPECT_EQ(Pixel(shot, 1000, 600), "255,255,255"); // the media list's background
    // A script that cannot be built is refused.
    WriteText(script, "track nonsense\n");
    EXPECT_EQ(RunCommand("QT_QPA_PLATFORM=offscreen " + Bin("controls-gallery") + " --editor '" + script + "' 2>/dev/null").status, 1);
}

TEST_F(ControlsTool, BadInputIsReported) {
    struct Case {
        const char* args;
    } cases[] = {
        {"load ZelmoControls.KnobCtrl.1 /nonexistent/stream.bin"},
        {"load No.Such.Class.1 /dev/null"},
        {"save ZelmoControls.KnobCtrl.1 /nonexistent/dir/out.bin"},
        {"save ZelmoControls.KnobCtrl.1 OUT Nope=1"},
        {"save ZelmoControls.KnobCtrl.1 OUT Min=abc"},
        {"shot ZelmoControls.KnobCtrl.1 OUT.png --size 0x5"},
        {"timetext --mode 0"},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        for (std::size_t at; (at = args.find("OUT")) != std::string::npos;)
            args.replace(at, 3, scratch.File("out"));
        EXPECT_NE(RunCommand(Tool() + " " + args + " 2>/dev/null").status, 0) << c.args;
    }
}

} // namespace
