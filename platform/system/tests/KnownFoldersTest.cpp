// Known folders from a fake environment: user-dirs.dirs parsing, XDG defaults and overrides.
#include "system/KnownFolders.h"
#include "system/UserDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

sys::FolderEnvironment FakeEnv(std::map<std::string, std::string> vars,
                               std::string exe = "/opt/suite/bin/Sarvodan") {
    sys::FolderEnvironment env;
    env.getenv = [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
    env.executablePath = std::move(exe);
    return env;
}

std::string Folder(int csidl, const sys::FolderEnvironment& env) {
    std::string path;
    EXPECT_EQ(sys::GetKnownFolder(csidl, env, path), S_OK) << csidl;
    return path;
}

fs::path ScratchDir(const char* name) {
    fs::path dir = fs::path(::testing::TempDir()) / "known-folders" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(UserDirs, ParsesQuotedValuesEscapesAndHome) {
    const char* text = "# written by xdg-user-dirs-update\n"
                       "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
                       "  XDG_VIDEOS_DIR = \"${HOME}/Mis \\\"vídeos\\\"\"  \n"
                       "XDG_MUSIC_DIR=\"/srv/music/\"\n"
                       "XDG_PICTURES_DIR=\"$HOME/\"\n"
                       "XDG_DOCUMENTS_DIR=\"relative/docs\"\n" // neither absolute nor under $HOME
                       "XDG_TEMPLATES_DIR=\"$HOMEX/t\"\n"
                       "XDG_PUBLICSHARE_DIR=\"$HOME/unterminated\n"
                       "garbage line\n";
    auto dirs = sys::ParseUserDirs(text, "/home/ana");
    std::map<std::string, std::string> expected = {
        {"XDG_DESKTOP_DIR", "/home/ana/Escritorio"},
        {"XDG_VIDEOS_DIR", "/home/ana/Mis \"vídeos\""},
        {"XDG_MUSIC_DIR", "/srv/music/"},
        {"XDG_PICTURES_DIR", "/home/ana"},
    };
    EXPECT_EQ(dirs, expected);
}

TEST(KnownFolders, XdgDefaultsWithoutUserDirsFile) {
    auto env = FakeEnv({{"HOME", "/home/ana/"}, {"XDG_CONFIG_HOME", "/nonexistent/config"}});
    struct Case {
        int csidl;
        const char* path;
    } cases[] = {
        {CSIDL_DESKTOP, "/home/ana/Desktop"},
        {CSIDL_PERSONAL, "/home/ana/Documents"},
        {CSIDL_MYMUSIC, "/home/ana/Music"},
        {CSIDL_MYVIDEO, "/home/ana/Videos"},
        {CSIDL_MYPICTURES, "/home/ana/Pictures"},
        {CSIDL_APPDATA, "/home/ana/.local/share"},
        {CSIDL_LOCAL_APPDATA, "/home/ana/.local/share"},
        {CSIDL_PROFILE, "/home/ana"},
        {CSIDL_COMMON_APPDATA, "/opt/suite/var/lib"},
        {CSIDL_MYVIDEO | CSIDL_FLAG_CREATE, "/home/ana/Videos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Folder(c.csidl, env), c.path) << c.csidl;
}

TEST(KnownFolders, UserDirsFileAndXdgVariablesOverride) {
    fs::path config = ScratchDir("config");
    std::ofstream(config / "user-dirs.dirs")
        << "XDG_VIDEOS_DIR=\"$HOME/Vídeos\"\nXDG_DOCUMENTS_DIR=\"/data/docs\"\n";
    auto env = FakeEnv(
        {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config.string()}, {"XDG_DATA_HOME", "/xdg/data/"}});
    EXPECT_EQ(Folder(CSIDL_MYVIDEO, env), "/home/ana/Vídeos");
    EXPECT_EQ(Folder(CSIDL_PERSONAL, env), "/data/docs");
    EXPECT_EQ(Folder(CSIDL_MYMUSIC, env), "/home/ana/Music"); // not in the file
    EXPECT_EQ(Folder(CSIDL_APPDATA, env), "/xdg/data");

    // A relative XDG variable does not count; ~/.config is then where the list is read.
    fs::path home = ScratchDir("home");
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Música\"\n";
    auto relative = FakeEnv({{"HOME", home.string()}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "data"}});
    EXPECT_EQ(Folder(CSIDL_MYMUSIC, relative), (home / "Música").string());
    EXPECT_EQ(Folder(CSIDL_APPDATA, relative), (home / ".local/share").string());
}

TEST(KnownFolders, CommonAppDataFollowsTheInstallation) {
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA, FakeEnv({}, "/usr/bin/Sarvodan")), "/var/lib");
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA, FakeEnv({}, "/usr/local/bin/Sarvodan")), "/usr/local/var/lib");
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA, FakeEnv({}, "/work/build/dev/bin/Sarvodan")),
              "/work/build/dev/var/lib");
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA, FakeEnv({}, "")), "/var/lib");
}

TEST(KnownFolders, ErrorsForUnknownNumbersAndMissingHome) {
    std::string path;
    EXPECT_EQ(
        sys::GetKnownFolder(0x0011 /* drives: not a file-system folder */, FakeEnv({{"HOME", "/h"}}), path),
        E_INVALIDARG);
    EXPECT_EQ(sys::GetKnownFolder(CSIDL_MYVIDEO, FakeEnv({}), path), E_FAIL);
    EXPECT_EQ(sys::GetKnownFolder(CSIDL_MYVIDEO, FakeEnv({{"HOME", "relative"}}), path), E_FAIL);
}

TEST(KnownFolders, TempFolderEndsInSlash) {
    EXPECT_EQ(sys::TempFolder(FakeEnv({})), "/tmp/");
    EXPECT_EQ(sys::TempFolder(FakeEnv({{"TMPDIR", "/var/tmp//"}})), "/var/tmp/");
    EXPECT_EQ(sys::TempFolder(FakeEnv({{"TMPDIR", "rel"}})), "/tmp/");
}

// The process-level calls read the real environment; point it at a scratch home.
TEST(KnownFolders, SHGetFolderPathCreatesOnRequestAndFillsBuffer) {
    fs::path home = ScratchDir("shget");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_MYVIDEO, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE);
    EXPECT_EQ(std::string(path), (home / "Videos").string());
    EXPECT_FALSE(fs::exists(home / "Videos"));
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_MYVIDEO | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_TRUE(fs::is_directory(home / "Videos"));
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_MYVIDEO, nullptr, 0, static_cast<LPSTR>(nullptr)), E_POINTER);
    EXPECT_EQ(SHGetFolderPath(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);

    // The UTF-16 form, with a name outside ASCII.
    fs::create_directories(home / "cfg");
    std::ofstream(home / "cfg" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Música\"\n";
    WCHAR wide[MAX_PATH];
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_MYMUSIC | CSIDL_FLAG_CREATE, nullptr, 0, wide), S_OK);
    EXPECT_EQ(std::u16string(wide), (home / "Música").u16string());
    EXPECT_TRUE(fs::is_directory(home / "Música"));

    // A path that does not fit the fixed buffer is a failure, not a truncation.
    setenv("HOME", ("/" + std::string(300, 'h')).c_str(), 1);
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, path),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
}

TEST(KnownFolders, GetTempPathReportsTheSizeNeeded) {
    setenv("TMPDIR", "/var/tmp", 1);
    char small[4];
    EXPECT_EQ(GetTempPath(sizeof small, small), DWORD(sizeof "/var/tmp/"));
    char buf[MAX_PATH];
    EXPECT_EQ(GetTempPath(MAX_PATH, buf), DWORD(9));
    EXPECT_STREQ(buf, "/var/tmp/");
    WCHAR wide[MAX_PATH];
    EXPECT_EQ(GetTempPath(MAX_PATH, wide), DWORD(9));
    EXPECT_EQ(std::u16string(wide), u"/var/tmp/");
}
