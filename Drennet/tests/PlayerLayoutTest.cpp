// The player's arithmetic: paging, captions, the clip list, letterboxing, the transport bar's
// progress and seek mapping, the bar's hiding and the command line.
#include "CommandLine.h"
#include "PlayerLayout.h"
#include "Strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace drennet;

namespace {

std::vector<std::string> Clips(int n) {
    std::vector<std::string> clips;
    for (int i = 0; i < n; ++i)
        clips.push_back("/clips/clip" + std::to_string(100 + i) + ".mp4");
    return clips;
}

const ClipButton* Find(const ClipPage& page, const std::string& command) {
    for (const ClipButton& b : page.buttons)
        if (b.command == command)
            return &b;
    return nullptr;
}

// 800 x 536: the frame rectangle's bottom is 516, so slots with bottoms 120 ... 400 fit (five).
constexpr int kW = 800, kH = 536;

} // namespace

TEST(ClipPage, FiveSlotsTwelveClipsPageForwardAndBack) {
    const auto clips = Clips(12);
    struct Step {
        const char* command;
        int from, to;
    };
    const Step steps[] = {{"next", 0, 5}, {"next", 5, 10}, {"back", 10, 5}, {"back", 5, 0}, {"back", 3, 0}};
    for (const Step& s : steps) {
        const ClipPage page = BuildClipPage(kW, kH, clips, s.from, "Zurück", "Weiter");
        ASSERT_EQ(page.pageSize, 5) << s.from;
        const int to = std::string(s.command) == "next" ? PageNext(s.from, page.pageSize, 12)
                                                        : PageBack(s.from, page.pageSize);
        EXPECT_EQ(to, s.to) << s.command << " from " << s.from;
    }
    // "next" never goes beyond the last clip.
    EXPECT_EQ(PageNext(10, 5, 12), 11);
    EXPECT_EQ(PageNext(9, 5, 12), 11);
}

TEST(ClipPage, ButtonsSlotsAndBackNextPresence) {
    const auto clips = Clips(12);
    struct Case {
        int start;
        int clipButtons;
        bool back, next;
    };
    const Case cases[] = {{0, 5, false, true}, {5, 5, true, true}, {10, 2, true, false}, {11, 1, true, false}};
    for (const Case& c : cases) {
        const ClipPage page = BuildClipPage(kW, kH, clips, c.start, "Zurück", "Weiter");
        int open = 0;
        for (const ClipButton& b : page.buttons)
            open += b.command.rfind("open:", 0) == 0;
        EXPECT_EQ(open, c.clipButtons) << c.start;
        EXPECT_EQ(Find(page, "back") != nullptr, c.back) << c.start;
        EXPECT_EQ(Find(page, "next") != nullptr, c.next) << c.start;
    }
    const ClipPage first = BuildClipPage(kW, kH, clips, 0, "Zurück", "Weiter");
    EXPECT_EQ(first.buttons[0].command, "open:/clips/clip100.mp4");
    EXPECT_EQ(first.buttons[0].caption, "clip100");
    EXPECT_EQ(first.buttons[0].rect, (ui::Rect{60, 60, 780, 120}));
    EXPECT_EQ(first.buttons[4].rect, (ui::Rect{60, 340, 780, 400}));
    EXPECT_EQ(Find(first, "next")->rect, (ui::Rect{580, 456, 780, 516}));
    EXPECT_EQ(Find(first, "next")->caption, "Weiter");
    const ClipPage second = BuildClipPage(kW, kH, clips, 5, "Zurück", "Weiter");
    EXPECT_EQ(Find(second, "back")->rect, (ui::Rect{20, 456, 220, 516}));
}

TEST(ClipPage, PageSizeCountsSlotsNotClips) {
    struct Case {
        int height, count;
    };
    for (const Case c : {Case{320, 2}, Case{490, 4}, Case{491, 5}, Case{560, 5}, Case{561, 6}}) {
        EXPECT_EQ(BuildClipPage(kW, c.height, Clips(1), 0, "", "").pageSize, c.count) << c.height;
        EXPECT_EQ(BuildClipPage(kW, c.height, {}, 0, "", "").pageSize, c.count) << c.height;
    }
    EXPECT_TRUE(BuildClipPage(kW, kH, {}, 0, "", "").buttons.empty());
}

TEST(ClipPage, Captions) {
    const std::pair<const char*, const char*> cases[] = {
        {"/x/a.b.mp4", "a.b"}, {"/x/clip.mp4", "clip"}, {"/x/y.z/noext", "noext"}, {"plain.MP4", "plain"},
        {"/x/.mp4", ""}};
    for (auto [path, caption] : cases)
        EXPECT_EQ(ClipCaption(path), caption) << path;
}

TEST(ClipPage, ClipsBesideTheProgramSortedByName) {
    char pattern[] = "/tmp/drnXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const char* name : {"b.mp4", "A.mp4", "c.MP4", "a.txt", "z.mp4.part"})
        std::ofstream(dir / name) << "x";
    std::filesystem::create_directory(dir / "d.mp4");
    const auto clips = FindClips(dir.string());
    const std::vector<std::string> expected = {(dir / "A.mp4").string(), (dir / "b.mp4").string(),
                                               (dir / "c.MP4").string()};
    EXPECT_EQ(clips, expected);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(FindClips(dir.string()).empty());
}

TEST(VideoLayout, Letterbox) {
    struct Case {
        int w, h;
        long ax, ay;
        ui::Rect expected;
    };
    const Case cases[] = {
        {800, 536, 16, 9, {0, 43, 800, 493}},   // wide picture: bars above and below
        {800, 600, 4, 3, {0, 0, 800, 600}},     // exact fit
        {800, 300, 4, 3, {200, 0, 600, 300}},   // tall picture: bars left and right
        {640, 360, 0, 0, {320, 180, 320, 180}}, // no ratio: divisors taken as 1, nothing to show
        {1920, 1016, 16, 9, {57, 0, 57 + 1806, 1016}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox(c.w, c.h, c.ax, c.ay), c.expected) << c.w << "x" << c.h << " " << c.ax << ":" << c.ay;
}

TEST(TransportBar, ProgressSeekAndFill) {
    const ui::Rect progress = ProgressRect(3, 800, 64);
    EXPECT_EQ(progress, (ui::Rect{208, 24, 784, 40}));
    EXPECT_EQ(ButtonCell(2), (ui::Rect{128, 0, 192, 64}));
    struct Seek {
        int x;
        float duration;
        std::optional<float> seconds;
    };
    const Seek seeks[] = {{208 + 288, 60.0f, 30.0f}, {208, 60.0f, 0.0f}, {784, 60.0f, 60.0f}, {496, 0.0f, {}}};
    for (const Seek& s : seeks) {
        const auto got = SeekSeconds(s.x, progress, s.duration);
        ASSERT_EQ(got.has_value(), s.seconds.has_value()) << s.x;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *s.seconds) << s.x;
        }
    }
    EXPECT_EQ(SecondsToUnits(30.0f), 300'000'000);
    EXPECT_EQ(SecondsToUnits(1.23456789f), 12'345'678); // 1.2345678806 s, truncated
    EXPECT_EQ(ProgressFill(progress, 30, 60), (ui::Rect{210, 26, 210 + 286, 38}));
    EXPECT_EQ(ProgressFill(progress, 90, 60), (ui::Rect{210, 26, 782, 38}));
    EXPECT_FALSE(ProgressFill(progress, 5, 0).has_value());
}

TEST(TransportBar, HidesAfterTwoSecondsWithoutMovement) {
    const std::pair<std::int64_t, bool> cases[] = {{0, false}, {1999, false}, {2000, false}, {2001, true}, {5000, true}};
    for (auto [elapsed, hide] : cases)
        EXPECT_EQ(BarShouldHide(10'000 + elapsed, 10'000), hide) << elapsed;
}

TEST(PlayerCommandLine, OnlyDashStartsAFlag) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/home/ana/clip.mp4"}, "/home/ana/clip.mp4"},
        {{"-x", "clip.mp4"}, "clip.mp4"},
        {{"--", "-odd.mp4"}, "-odd.mp4"},
        {{""}, {}},
        {{"", "second.mp4"}, {}},
        {{"a.mp4", "b.mp4"}, "a.mp4"},
        {{"-"}, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).file, c.file) << (c.args.empty() ? "" : c.args[0]);
}

TEST(PlayerCommandLine, RelativePathsAreMadeAbsolute) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(AbsolutePath("clip.mp4"), cwd + "/clip.mp4");
    EXPECT_EQ(AbsolutePath("./a/../clip.mp4"), cwd + "/clip.mp4");
    EXPECT_EQ(AbsolutePath("/abs/clip.mp4"), "/abs/clip.mp4");
}

TEST(PlayerStrings, GermanTexts) {
    EXPECT_EQ(LoadString(IDS_CAPTION).toStdString(), "Drennet");
    EXPECT_EQ(LoadString(IDS_APP_TITLE).toStdString(), "Drennet");
    EXPECT_EQ(LoadString(IDS_CLIP_LIST).toStdString(), "Liste der vorhandenen Filme");
    EXPECT_EQ(LoadString(IDS_BACK).toStdString(), "Zurück");
    EXPECT_EQ(LoadString(IDS_NEXT).toStdString(), "Weiter");
    EXPECT_EQ(FormatString(IDS_CANNOT_PLAY, QStringLiteral("/a/%s b.mp4")).toStdString(),
              "Die Datei /a/%s b.mp4 kann nicht abgespielt werden.");
    EXPECT_TRUE(LoadString(999).isEmpty());
}
