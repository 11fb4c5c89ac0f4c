// Small helpers of the authoring library's tests: a private temporary folder, running an outside
// tool with its output captured, and reading files.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testutil {

class TempDir {
public:
    TempDir() {
        std::string tpl = (std::filesystem::temp_directory_path() / "oltaric-XXXXXX").string();
        std::vector<char> buf(tpl.begin(), tpl.end());
        buf.push_back(0);
        if (mkdtemp(buf.data()))
            path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

struct Output {
    int status = -1;
    std::string text;
};

// Runs a shell command; stdout (and stderr when asked) captured.
inline Output Run(const std::string& command) {
    Output out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.text.append(buf.data(), n);
    int rc = pclose(p);
    out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Where the programs are built: SUITE_BIN_DIR, else the folder of this test executable (they
// are built into the same folder).
inline std::string BinDir() {
    const char* d = std::getenv("SUITE_BIN_DIR");
    if (d && *d)
        return d;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A one-second stereo AC-3 file made with ffmpeg at `path` (the audio of a small title).
inline std::string MakeAc3(const std::string& path) {
    Run("ffmpeg -v error -y -f lavfi -i sine=f=440:d=1:r=48000 -ac 2 -c:a ac3 -b:a 192k -f ac3 '" + path + "' 2>&1");
    return path;
}

inline bool HasTool(const std::string& tool) { return Run("command -v " + tool + " >/dev/null 2>&1 && echo y").text == "y\n"; }

} // namespace testutil
