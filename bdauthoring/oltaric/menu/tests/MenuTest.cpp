// Whole menu discs: a picture menu with two buttons and background sound between two video
// titles, played by libbluray (bdcheck menu: the page drawn, DOWN, ENTER), its clip probed by
// ffprobe and its drawings and background compared with the pictures by FFmpeg's PSNR filter;
// a pop-up menu as an IG sub path; and refused inputs that leave no disc behind.
#include "AuthorSupport.h"
#include "CommandAssembler.h"
#include "IgStreamBuilder.h"
#include "MuxTestSupport.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

using namespace oltaric;

namespace {

const std::string kMpeg2 = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=24000/1001 -t 1 -c:v mpeg2video "
                           "-b:v 20M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -f mpeg2video {out}";
const std::string kAc3 = "ffmpeg -v error -y -f lavfi -i sine=f=440:d=10:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 {out}";

std::string Picture(const std::string& name, const std::string& source) {
    return muxtest::Fixture(name, "ffmpeg -v error -y -f lavfi -i " + source + " -frames:v 1 -pix_fmt bgr24 -c:v bmp -f image2 {out}");
}

// Luma PSNR of two pictures (FFmpeg's psnr filter); 0 when it cannot be measured.
double LumaPsnr(const std::string& a, const std::string& b) {
    auto out = testutil::Run("ffmpeg -v info -nostats -i '" + a + "' -i '" + b +
                             "' -lavfi '[0]format=gray[x];[1]format=gray[y];[x][y]psnr' -f null - 2>&1").text;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("PSNR y:([0-9.]+|inf)")))
        return m[1] == "inf" ? 100.0 : std::stod(m[1]);
    return 0;
}

void SetCommand(NavigationCommand& slot, const std::string& text) { ASSERT_EQ(AssembleCommand(text, slot), "") << text; }

struct MenuDisc {
    std::unique_ptr<AuthoringJob> job;
    std::string jpeg, buttons[4];
};

// Title 0 the menu (`video` as its picture or menu name), titles 1 and 2 video, first play to
// the menu, the menu's play item in infinite still mode.
MenuDisc MakeMenuJob(const std::string& folder, const std::string& video) {
    MenuDisc d;
    d.jpeg = muxtest::Fixture("menu-1080.jpg", "ffmpeg -v error -y -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -q:v 2 -c:v mjpeg -f image2 {out}");
    d.buttons[0] = Picture("button-n1.bmp", "color=c=0x2040C0:s=300x100");
    d.buttons[1] = Picture("button-s1.bmp", "smptebars=s=300x100");
    d.buttons[2] = Picture("button-n2.bmp", "color=c=0x20A040:s=300x100");
    d.buttons[3] = Picture("button-s2.bmp", "testsrc=s=300x100");
    const std::string mpeg2 = muxtest::Fixture("menu-title.m2v", kMpeg2);
    const std::string ac3 = muxtest::Fixture("sine-10s.ac3", kAc3);
    const std::string wav = muxtest::Fixture("click.wav", "sox -n -r 48000 -b 16 -c 2 -t wav {out} synth 0.1 sine 880");
    d.job = muxtest::MakeJob(folder);
    AuthoringJob& job = *d.job;
    job.Title_Count = 3;
    AuthoringTitle& menu = job.Title[0];
    muxtest::SetPath(menu.Video_File, video.empty() ? d.jpeg : video);
    muxtest::SetPath(menu.Audio_File[0], ac3);
    menu.Option_TV_System = 4;
    menu.Option_Video_Format = 4;
    menu.Option_Video_Frame_Rate = 4;
    menu.Option_Video_Aspect_Ratio = 3;
    menu.IG_Language_Code[0] = 0x656E67;
    menu.Audio_Language_Code[0] = 0x656E67;
    menu.fIG_Duration[0] = 10.0;
    menu.Entry_MovieObj_No = 1;
    menu.Button_Image_Count = 4;
    for (int i = 0; i < 4; ++i) {
        muxtest::SetPath(menu.Button_Image[i].Button_Image, d.buttons[i]);
        menu.Button_Image[i].Image_Number = std::uint8_t(i);
    }
    menu.Default_Button_Selected = 1;
    menu.Default_Button_Activated = 255;
    menu.Button_Count = 2;
    for (int b = 0; b < 2; ++b) {
        AuthoringButton& k = menu.Button[b];
        k.Button_ID = std::uint16_t(b + 1);
        k.Button_Numeric_Select_Value = 0xFFFF;
        k.Position_Horizontal = 810;
        k.Position_Vertical = std::uint16_t(700 + 150 * b);
        k.Adjacent_Upper = k.Adjacent_Lower = std::uint16_t(2 - b);
        k.Adjacent_Left = k.Adjacent_Right = 255;
        k.Normal_Button_Image_ID_First = k.Normal_Button_Image_ID_Last = std::uint16_t(2 * b);
        k.Selected_Button_Image_ID_First = k.Selected_Button_Image_ID_Last = std::uint16_t(2 * b + 1);
        k.Activated_Button_Image_ID_First = k.Activated_Button_Image_ID_Last = std::uint16_t(2 * b + 1);
        k.Selected_Button_Sound_ID = 0;
        k.Activated_Button_Sound_ID = 1;
        k.Command_Count = 1;
        SetCommand(k.Command[0], "VM_Branch_JumpTitle,TitleID=" + std::to_string(b + 1));
    }
    for (int t = 1; t < 3; ++t) {
        AuthoringTitle& title = job.Title[t];
        muxtest::SetPath(title.Video_File, mpeg2);
        muxtest::SetPath(title.Audio_File[0], ac3);
        title.Option_TV_System = 1;
        title.Option_Video_Format = 6;
        title.Option_Video_Frame_Rate = 1;
        title.Option_Video_Aspect_Ratio = 3;
        title.Entry_MovieObj_No = std::uint16_t(t + 1);
    }
    job.MovieObj_Count = 4;
    SetCommand(job.MovieObj[0].Command[0], "VM_Branch_JumpTitle,TitleID=0");
    for (int m = 1; m < 4; ++m)
        SetCommand(job.MovieObj[m].Command[0], "VM_Branch_Play_List,ListID=" + std::to_string(m - 1));
    for (int m = 0; m < 4; ++m)
        job.MovieObj[m].Command_Count = 1;
    job.First_Play_MovieObject_ID = 0;
    job.TopMenu_MovieObject_ID = 0;
    job.Volume_Type = 1;
    job.PlayList_Count = 3;
    for (int p = 0; p < 3; ++p) {
        AuthoringPlayList& pl = job.PlayList[p];
        pl.PlayList_Playback_Type = 1;
        pl.PlayItem_Count = 1;
        pl.PlayItem[0].PlayItem_Link_Title_No = std::uint16_t(p);
        pl.PlayItem[0].Connection_Condition = 1;
    }
    job.PlayList[0].PlayItem[0].Still_Mode = 2; // infinite still
    muxtest::SetPath(job.Button_Sound_File[0], wav);
    muxtest::SetPath(job.Button_Sound_File[1], wav);
    return d;
}

TEST(MenuDiscs, PictureMenuIsDrawnMovedAndActivatedByLibbluray) {
    testutil::TempDir dir;
    const std::string disc = dir / "disc";
    MenuDisc d = MakeMenuJob(disc, "");
    ASSERT_EQ(authortest::AuthorWithLog(*d.job), 0);
    const std::string clip = disc + "/BDMV/STREAM/00000.m2ts";
    EXPECT_FALSE(std::filesystem::exists(disc + "/AUD.MPG"));
    EXPECT_FALSE(std::filesystem::exists(disc + "/RAW.M2V"));

    std::string probe = testutil::Run("ffprobe -v error -probesize 100M -analyzeduration 100M -show_entries stream=codec_name,width,height,id -of csv=p=0 '" +
                                      clip + "'").text;
    EXPECT_NE(probe.find("mpeg2video,1920,1080"), std::string::npos) << probe;
    EXPECT_NE(probe.find("ac3"), std::string::npos) << probe;
    EXPECT_NE(probe.find("0x1400"), std::string::npos) << probe;

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + disc + "/BDMV/CLIPINF/00000.clpi'").text;
    EXPECT_NE(clpi.find("pid=0x1400 coding_type=0x91"), std::string::npos) << clpi;
    EXPECT_EQ(authortest::Value(clpi, "application_type"), "1") << clpi;
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + disc + "'").text;
    EXPECT_NE(titles.find("ig[0] pid=0x1400"), std::string::npos) << titles;
    std::string info = testutil::Run("bd_info '" + disc + "' 2>&1").text;
    EXPECT_NE(info.find("HDMV titles         : 3"), std::string::npos) << info;

    // the background against the JPEG
    const std::string frame = dir / "frame.png";
    testutil::Run("ffmpeg -v error -y -probesize 100M -analyzeduration 100M -i '" + clip + "' -frames:v 1 '" + frame + "'");
    EXPECT_GE(LumaPsnr(frame, d.jpeg), 36.0);

    const std::string prefix = dir / "draw";
    std::string play = testutil::Run(testutil::BinDir() + "/bdcheck menu '" + disc + "' '" + prefix +
                                     "' 400 down enter 2>&1").text;
    // the page: button 1 selected, button 2 normal
    std::smatch m;
    std::string rest = play;
    std::vector<std::tuple<int, int, std::string>> draws;
    while (std::regex_search(rest, m, std::regex("draw=[0-9]+ x=([0-9]+) y=([0-9]+) w=300 h=100 file=(\\S+)"))) {
        draws.emplace_back(std::stoi(m[1]), std::stoi(m[2]), m[3]);
        rest = m.suffix();
    }
    ASSERT_GE(draws.size(), 3u) << play;
    auto find = [&](int y, const std::string& picture, std::size_t from) {
        for (std::size_t i = from; i < draws.size(); ++i)
            if (std::get<0>(draws[i]) == 810 && std::get<1>(draws[i]) == y &&
                LumaPsnr(std::get<2>(draws[i]), picture) >= 35.0)
                return i;
        return draws.size();
    };
    EXPECT_LT(find(700, d.buttons[1], 0), draws.size()) << play;
    EXPECT_LT(find(850, d.buttons[2], 0), draws.size()) << play;
    const std::size_t keyAt = play.find("key=down");
    ASSERT_NE(keyAt, std::string::npos) << play;
    // DOWN (drawn while the key is handled): button 1 normal, button 2 selected
    EXPECT_LT(find(700, d.buttons[0], 2), draws.size()) << play;
    EXPECT_LT(find(850, d.buttons[3], 2), draws.size()) << play;
    EXPECT_NE(play.find("event=SOUND_EFFECT param=0", keyAt), std::string::npos) << play;
    EXPECT_NE(play.find("event=TITLE param=3", keyAt), std::string::npos) << play;
    EXPECT_NE(play.find("event=PLAYLIST param=2", keyAt), std::string::npos) << play;
    if (std::getenv("MENU_TEST_SHOW")) {
        std::fprintf(stderr, "%s\n", play.c_str());
        for (auto& dr : draws)
            for (auto& b : d.buttons)
                std::fprintf(stderr, "%s %d %s %.1f\n", std::get<2>(dr).c_str(), std::get<1>(dr), b.c_str(), LumaPsnr(std::get<2>(dr), b));
    }
}

// A script of the menu disc: title 0 the menu (picture `menu`, buttons of `pictures`, button 2
// jumping to title `jump`), titles 1 and 2 video; element 0 of each list is the reader's placeholder.
std::string MenuScript(const std::string& out, const std::string& menu, const std::string pictures[4], int jump) {
    const std::string mpeg2 = muxtest::Fixture("menu-title.m2v", kMpeg2);
    const std::string ac3 = muxtest::Fixture("sine-10s.ac3", kAc3);
    const std::string wav = muxtest::Fixture("click.wav", "sox -n -r 48000 -b 16 -c 2 -t wav {out} synth 0.1 sine 880");
    const std::string options = "<Option_TV_System>4</Option_TV_System><Option_Video_Format>4</Option_Video_Format>"
                                "<Option_Video_Frame_Rate>4</Option_Video_Frame_Rate>"
                                "<Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>";
    std::string x = "<?xml version=\"1.0\"?>\n<Authoring><BDFolder>" + out +
                    "</BDFolder><Title_Count>3</Title_Count><MovieObj_Count>4</MovieObj_Count>"
                    "<PlayList_Count>3</PlayList_Count><Volume_Type>1</Volume_Type>"
                    "<First_Play_MovieObject_ID>0</First_Play_MovieObject_ID>"
                    "<Button_Sound_File_Count>2</Button_Sound_File_Count><Button_Sound_File0>" + wav +
                    "</Button_Sound_File0><Button_Sound_File1>" + wav + "</Button_Sound_File1>\n<Title/>"
                    "<Title><Video_File>" + menu + "</Video_File><Audio_File_0>" + ac3 + "</Audio_File_0>" + options +
                    "<IG_Language_Code_0>eng</IG_Language_Code_0><fIG_Duration_0>10</fIG_Duration_0>"
                    "<Entry_MovieObj_No>1</Entry_MovieObj_No><Button_Image_Count>4</Button_Image_Count><Button_Image/>";
    for (int i = 0; i < 4; ++i)
        x += "<Button_Image>" + pictures[i] + "</Button_Image>";
    x += "<Default_Button_Selected>1</Default_Button_Selected><Default_Button_Activated>255</Default_Button_Activated>"
         "<Button_Count>2</Button_Count><Button/>";
    for (int b = 0; b < 2; ++b)
        x += "<Button><Button_ID>" + std::to_string(b + 1) + "</Button_ID><Position>H=810,V=" +
             std::to_string(700 + 150 * b) + "</Position><Adjacent>Upper=" + std::to_string(2 - b) +
             ",Lower=" + std::to_string(2 - b) + ",Left=255,Right=255</Adjacent>"
             "<Selected_Button_Sound_ID>0</Selected_Button_Sound_ID><Activated_Button_Sound_ID>1</Activated_Button_Sound_ID>"
             "<Normal_Button_Image_ID>" + std::to_string(2 * b) + "</Normal_Button_Image_ID><Selected_Button_Image_ID>" +
             std::to_string(2 * b + 1) + "</Selected_Button_Image_ID><Activated_Button_Image_ID>" +
             std::to_string(2 * b + 1) + "</Activated_Button_Image_ID><Command_Count>1</Command_Count><Command/>"
             "<Command>VM_Branch_JumpTitle,TitleID=" + std::to_string(b == 0 ? 1 : jump) + "</Command></Button>";
    x += "</Title>\n";
    for (int t = 1; t < 3; ++t)
        x += "<Title><Video_File>" + mpeg2 + "</Video_File><Audio_File_0>" + ac3 + "</Audio_File_0>"
             "<Option_TV_System>1</Option_TV_System><Option_Video_Format>6</Option_Video_Format>"
             "<Option_Video_Frame_Rate>1</Option_Video_Frame_Rate><Option_Video_Aspect_Ratio>3</Option_Video_Aspect_Ratio>"
             "<Entry_MovieObj_No>" + std::to_string(t + 1) + "</Entry_MovieObj_No></Title>\n";
    x += "<MovieObj/><MovieObj><Command_Count>1</Command_Count><Command/><Command>VM_Branch_JumpTitle,TitleID=0</Command></MovieObj>";
    for (int m = 1; m < 4; ++m)
        x += "<MovieObj><Command_Count>1</Command_Count><Command/><Command>VM_Branch_Play_List,ListID=" +
             std::to_string(m - 1) + "</Command></MovieObj>";
    x += "\n<PlayList/>";
    for (int p = 0; p < 3; ++p)
        x += "<PlayList><PlayList_Playback_Type>1</PlayList_Playback_Type><PlayItem_Count>1</PlayItem_Count><PlayItem/>"
             "<PlayItem><PlayItem_Link_Title_No>" + std::to_string(p) + "</PlayItem_Link_Title_No>"
             "<Connection_Condition>1</Connection_Condition>" + std::string(p == 0 ? "<Still_Mode>2</Still_Mode>" : "") +
             "</PlayItem></PlayList>";
    return x + "\n</Authoring>\n";
}

// The menu disc through oltaric-author, then refused inputs: each a non-zero exit with its
// status, and no index.bdmv and no clip in a fresh output folder.
TEST(MenuDiscs, ScriptsOfMenusAreAuthoredOrRefused) {
    testutil::TempDir dir;
    MenuDisc d = MakeMenuJob(dir / "unused", "");
    const std::string wide = Picture("button-wide.bmp", "color=c=0x2040C0:s=2000x100");
    const std::string text = dir / "menu.jpg";
    testutil::WriteFile(text, "this is not a picture\n");
    const std::string whole = testutil::ReadFile(d.jpeg);
    const std::string cut = dir / "cut.jpg";
    testutil::WriteFile(cut, whole.substr(0, whole.size() / 3));
    const struct {
        const char* name;
        std::string menu;
        int replace; // picture replaced by `with` (-1 none)
        std::string with;
        int jump;
        const char* status;
        const char* line; // in ErrorLog.txt
    } cases[] = {
        {"good", d.jpeg, -1, "", 2, nullptr, nullptr},
        {"jump", d.jpeg, -1, "", 7, "status 1960", "Title 0, Button 2: VM_Branch_JumpTitle names title 7; titles are 0 to 2"},
        {"wide", d.jpeg, 2, wide, 2, "status 3957", nullptr},
        {"text", text, -1, "", 2, "status 3961", nullptr},
        {"cut", d.jpeg, 3, cut, 2, "status 3905", nullptr},
    };
    for (const auto& c : cases) {
        const std::string out = dir / (std::string("out-") + c.name);
        std::filesystem::create_directories(out);
        std::string pictures[4] = {d.buttons[0], d.buttons[1], d.buttons[2], d.buttons[3]};
        if (c.replace >= 0)
            pictures[c.replace] = c.with;
        const std::string script = dir / (std::string(c.name) + ".xml");
        testutil::WriteFile(script, MenuScript(out, c.menu, pictures, c.jump));
        auto run = testutil::Run(testutil::BinDir() + "/oltaric-author '" + script + "' 2>&1");
        if (!c.status) {
            EXPECT_EQ(run.status, 0) << run.text;
            std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + out + "'").text;
            EXPECT_NE(titles.find("ig[0] pid=0x1400"), std::string::npos) << titles;
            continue;
        }
        EXPECT_NE(run.status, 0) << c.name << run.text;
        EXPECT_NE(run.text.find(c.status), std::string::npos) << c.name << run.text;
        if (c.line) {
            EXPECT_NE(testutil::ReadFile(out + "/ErrorLog.txt").find(c.line), std::string::npos)
                << testutil::ReadFile(out + "/ErrorLog.txt");
        }
        EXPECT_FALSE(std::filesystem::exists(out + "/BDMV/index.bdmv")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(out + "/BDMV/STREAM/00000.m2ts")) << c.name;
    }
}

// A pop-up menu title (kind 87) as the IG sub path of a video playlist: libbluray lists the IG
// stream in that playlist, and the pop-up key during playback draws the page.
TEST(MenuDiscs, PopupMenuShowsOverTheVideoOnThePopupKey) {
    testutil::TempDir dir;
    const std::string disc = dir / "disc";
    MenuDisc d = MakeMenuJob(disc, "");
    AuthoringJob& job = *d.job;
    job.Title_Count = 2;
    AuthoringTitle& menu = job.Title[1];
    std::memcpy(&menu, &job.Title[0], sizeof(AuthoringTitle));
    std::memcpy(&job.Title[0], &job.Title[2], sizeof(AuthoringTitle));
    job.Title[0].Entry_MovieObj_No = 1;
    muxtest::SetPath(menu.Video_File, "pop-up MENU");
    std::memset(menu.Audio_File[0], 0, kPathSize);
    menu.Option_TV_System = 1;
    menu.Option_Video_Format = 6;
    menu.Option_Video_Frame_Rate = 1;
    menu.Entry_MovieObj_No = 1;
    for (int b = 0; b < 2; ++b)
        SetCommand(menu.Button[b].Command[0], "VM_Branch_JumpTitle,TitleID=" + std::to_string(b));
    job.MovieObj_Count = 2;
    job.PlayList_Count = 1;
    job.PlayList[0].PlayItem[0].Still_Mode = 0;
    job.PlayList[0].SubPath_Count = 1;
    job.PlayList[0].SubPath[0].SubPath_Type = 3; // interactive graphics menu
    job.PlayList[0].SubPath[0].SubPath_Link_Title_No = 1;
    ASSERT_EQ(authortest::AuthorWithLog(job), 0);

    std::string clpi = testutil::Run(testutil::BinDir() + "/bdcheck clpi '" + disc + "/BDMV/CLIPINF/00001.clpi'").text;
    EXPECT_EQ(authortest::Value(clpi, "application_type"), "5") << clpi;
    EXPECT_NE(clpi.find("pid=0x1400 coding_type=0x91"), std::string::npos) << clpi;
    std::string titles = testutil::Run(testutil::BinDir() + "/bdcheck titles '" + disc + "'").text;
    EXPECT_NE(titles.find("ig[0] pid=0x1400"), std::string::npos) << titles;

    const std::string prefix = dir / "draw";
    std::string play = testutil::Run(testutil::BinDir() + "/bdcheck menu '" + disc + "' '" + prefix +
                                     "' 200 popup 2>&1").text;
    const std::size_t keyAt = play.find("key=popup result=1");
    ASSERT_NE(keyAt, std::string::npos) << play;
    EXPECT_NE(play.find("draw=0 x=810 y=700 w=300 h=100"), std::string::npos) << play;
    EXPECT_NE(play.find("draw=1 x=810 y=850 w=300 h=100"), std::string::npos) << play;
    EXPECT_LT(play.find("draw=0"), keyAt) << play; // drawn while the key is handled
}

// Display-set timing: five frame periods before S while the objects decode in less; S moves
// later by whole frames when a page's packets cannot arrive before the set's decoding time.
TEST(MenuDiscs, DisplaySetIsDecodedBeforeItIsShown) {
    testutil::TempDir dir;
    MenuDisc d = MakeMenuJob(dir / "disc", "");
    const std::string big = Picture("button-big.bmp", "mandelbrot=s=1920x1080");
    const struct {
        int images;
        std::string picture;
        std::uint64_t arrival; // 27 MHz time of the first IG packet
        bool moves;
    } cases[] = {{4, "", 289367100 + 4 * 846, false}, {12, big, 289367100 + 4 * 846, true}};
    for (const auto& c : cases) {
        AuthoringTitle& menu = d.job->Title[0];
        menu.Button_Image_Count = std::uint8_t(c.images);
        for (int i = 0; i < c.images; ++i) {
            muxtest::SetPath(menu.Button_Image[i].Button_Image, c.picture.empty() ? d.buttons[i] : c.picture);
        }
        for (int b = 0; b < 2; ++b)
            menu.Button[b].Position_Horizontal = menu.Button[b].Position_Vertical = std::uint16_t(c.picture.empty() ? 700 : 0);
        CIGStreamBuilder ig;
        IgDisplaySet set;
        std::int64_t end = ig.BuildSegments(0, *d.job, 1048560, 4, 1, c.arrival, set);
        ASSERT_GT(end, 0) << c.images;
        std::uint64_t decode = 0;
        for (int i = 0; i < c.images; ++i)
            decode += c.picture.empty() ? 338 : 23328;
        EXPECT_EQ(set.dts, set.startPts - std::max<std::uint64_t>(15015, decode)) << c.images;
        EXPECT_EQ(std::uint64_t(end), set.dts + decode) << c.images;
        EXPECT_LE(std::uint64_t(end), set.startPts);
        EXPECT_LE(c.arrival + set.packets.size() * 846, std::uint64_t(set.dts) * 300) << c.images;
        if (!c.moves) {
            EXPECT_EQ(set.startPts, 1048560u);
            EXPECT_EQ(set.dts, 1033545u);
        } else {
            EXPECT_GT(set.startPts, 1048560u);
            EXPECT_EQ((set.startPts - 1048560u) % 3003, 0u);
        }
        // one PID, running continuity counters
        for (std::size_t i = 0; i < set.packets.size(); ++i) {
            EXPECT_EQ((set.packets[i][1] & 0x1F) << 8 | set.packets[i][2], 0x1400);
            EXPECT_EQ(set.packets[i][3] & 0x0F, int(i % 16));
        }
    }
}

} // namespace
