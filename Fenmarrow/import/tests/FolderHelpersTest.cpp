// Names created for copies and temporary files: the "%s (%d).wmv" rule from 2, exclusive creation
// (never a name handed out twice, also to concurrent callers), and the folders.
#include "FolderHelpers.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fenmarrow {
namespace {

TEST(FolderHelpersTest, CopyNamesCountFromTwoPastTheNamesTaken) {
    const std::string d = audioengine::test::ScratchFolder("copy-names");
    const struct {
        std::vector<std::string> present;
        std::string source, expected;
    } cases[] = {
        {{}, "clip.avi", "clip.wmv"},
        {{"clip.wmv"}, "clip.avi", "clip (2).wmv"},
        {{"clip.wmv", "clip (2).wmv"}, "clip.avi", "clip (3).wmv"},
        {{"clip.wmv", "clip (3).wmv"}, "clip.avi", "clip (2).wmv"},
        {{}, "a.b.mov", "a.b.wmv"},
        {{}, "noext", "noext.wmv"},
        {{}, ".hidden", ".hidden.wmv"},
    };
    for (const auto& c : cases) {
        fs::remove_all(d);
        fs::create_directories(d);
        for (const std::string& p : c.present)
            std::ofstream(d + "/" + p) << "x";
        const std::string got = CreateCopyName(d, "/elsewhere/" + c.source, "wmv");
        EXPECT_EQ(got, d + "/" + c.expected);
        EXPECT_TRUE(fs::exists(got));
        for (const std::string& p : c.present)
            EXPECT_EQ(fs::file_size(d + "/" + p), 1u) << "an existing file is left as it was";
    }
}

TEST(FolderHelpersTest, ConcurrentCallersNeverShareAName) {
    const std::string d = audioengine::test::ScratchFolder("concurrent");
    std::vector<std::string> names(16), temps(16);
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] {
            names[std::size_t(i)] = CreateCopyName(d, "clip.mp4", "wmv");
            temps[std::size_t(i)] = MakeUniqueFileName(d, "pre");
        });
    for (auto& t : threads)
        t.join();
    std::set<std::string> all(names.begin(), names.end());
    all.insert(temps.begin(), temps.end());
    EXPECT_EQ(all.size(), 32u);
    EXPECT_FALSE(all.count(""));
    for (const std::string& t : temps)
        EXPECT_EQ(fs::path(t).extension(), ".pre");
}

TEST(FolderHelpersTest, ReadOnlyFolderAndDefaults) {
    const std::string d = audioengine::test::ScratchFolder("readonly");
    ::chmod(d.c_str(), 0555);
    if (::access(d.c_str(), W_OK) == 0) {
        ::chmod(d.c_str(), 0755);
        GTEST_SKIP() << "the folder stays writable for this user (root)";
    }
    EXPECT_EQ(CreateCopyName(d, "clip.mp4", "wmv"), "");
    EXPECT_EQ(errno, EACCES);
    ::chmod(d.c_str(), 0755);
}

TEST(FolderHelpersTest, TemporaryNamesAndCacheFolder) {
    const std::string d = audioengine::test::ScratchFolder("cache");
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", d.c_str(), 1);
    EXPECT_EQ(GetImportCacheFolder(), d + "/Fenmarrow/Imported");
    EXPECT_TRUE(fs::is_directory(d + "/Fenmarrow/Imported"));
    if (old)
        ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
    const std::string temp = MakeUniqueFileName(d);
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(d));
    EXPECT_EQ(fs::path(temp).extension(), ".tmp");
    EXPECT_EQ(FolderOf("/a/b.wmv"), "/a");
    EXPECT_EQ(FolderOf("/b.wmv"), "/");
    EXPECT_EQ(FolderOf("b.wmv"), ".");
}

} // namespace
} // namespace fenmarrow
