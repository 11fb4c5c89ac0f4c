// MountInfo: parsing of /proc/self/mountinfo lines:
// "id parent major:minor root mountpoint options [optional fields] - fstype source superoptions".
#include "discfiles/MountInfo.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace discfiles {
namespace {

std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto oct = [](char c) { return c >= '0' && c <= '7'; };
        if (s[i] == '\\' && i + 3 < s.size() && oct(s[i + 1]) && oct(s[i + 2]) && oct(s[i + 3])) {
            out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseNumber(std::string_view s, unsigned& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> out;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        auto f = Fields(line);
        if (f.size() < 7)
            continue;
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        if (dash + 1 >= f.size())
            continue;
        std::size_t colon = f[2].find(':');
        MountEntry e;
        if (colon == std::string_view::npos || !ParseNumber(f[2].substr(0, colon), e.major) ||
            !ParseNumber(f[2].substr(colon + 1), e.minor))
            continue;
        e.mountPoint = Unescape(f[4]);
        e.fsType = std::string(f[dash + 1]);
        if (dash + 2 < f.size())
            e.source = Unescape(f[dash + 2]);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<MountEntry> ReadMountInfo(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseMountInfo(ss.str());
}

std::optional<std::string> FindMountPoint(const std::vector<MountEntry>& mounts, unsigned major, unsigned minor) {
    for (const auto& m : mounts)
        if (m.major == major && m.minor == minor)
            return m.mountPoint;
    return std::nullopt;
}

} // namespace discfiles
