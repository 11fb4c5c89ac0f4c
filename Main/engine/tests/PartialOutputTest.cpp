// Partial output names and the start-up clean-up of stale partial files: which names count, which
// files in a folder go (only day-old regular partial files) and which stay.
#include "engine/PartialOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(PartialOutput, NamesTable) {
    struct Case {
        const char* final;
        const char* partial;
    } cases[] = {
        {"/v/clip.mp4", "/v/.clip.mp4.partial"},
        {"/v/a (2).mpv", "/v/.a (2).mpv.partial"},
        {"/v.d/noext", "/v.d/.noext.partial"},
        {"plain.wav", ".plain.wav.partial"},
        {"/v/.hidden.mp4", "/v/..hidden.mp4.partial"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartialOutputName(c.final), c.partial) << c.final;
        EXPECT_TRUE(IsPartialOutputName(fs::path(c.partial).filename().string())) << c.partial;
    }
    for (const char* other : {"clip.mp4", "clip.partial", ".partial", ".clip.mp4", ".clip.mp4.partial.bak", "."})
        EXPECT_FALSE(IsPartialOutputName(other)) << other;
}

// Sets the file's last change (touch -d, as a file left by a killed program looks).
void Age(const fs::path& file, const char* when) {
    const std::string cmd = "touch -h -d '" + std::string(when) + "' '" + file.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(PartialOutput, StartupCleanupRemovesOnlyDayOldPartialFiles) {
    const fs::path dir = fs::temp_directory_path() / ("partial-cleanup-" + std::to_string(::getpid()));
    const fs::path other = dir / "second";
    fs::remove_all(dir);
    fs::create_directories(other / ".inner.mp4.partial");
    struct Case {
        fs::path path;
        const char* age;
        bool removed;
    } cases[] = {
        {dir / ".old.mp4.partial", "2 days ago", true},
        {other / ".old (2).wav.partial", "25 hours ago", true},
        {dir / ".fresh.mp4.partial", "1 hour ago", false},
        {dir / "old.mp4", "2 days ago", false},
        {dir / ".old.mp4", "2 days ago", false},
        {dir / "old.mp4.partial", "2 days ago", false},
        {other / ".inner.mp4.partial" / ".deep.mp4.partial", "2 days ago", false},
    };
    for (const auto& c : cases)
        std::ofstream(c.path) << "data";
    // A link of a partial name is not an output, whatever it points to.
    fs::create_symlink(dir / "old.mp4", dir / ".link.mp4.partial");
    Age(dir / ".link.mp4.partial", "2 days ago");
    Age(other / ".inner.mp4.partial", "2 days ago");
    for (const auto& c : cases)
        Age(c.path, c.age);

    EXPECT_EQ(RemoveStalePartialOutputs({dir.string(), other.string(), dir.string(), "", (dir / "gone").string()}),
              2);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
    EXPECT_TRUE(fs::is_symlink(dir / ".link.mp4.partial"));
    EXPECT_TRUE(fs::is_directory(other / ".inner.mp4.partial"));
    fs::remove_all(dir);
}

} // namespace
