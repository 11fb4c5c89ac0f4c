// The media browser list's listing and grid (see MediaListLayout.h).
#include "medialist/MediaListLayout.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace controls::medialist {

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string joined = folder + "/" + name;
    std::string out;
    for (char c : joined)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out += c;
    return out;
}

Extensions::Extensions()
    : audio_{"wav", "mp3", "mpa", "m4a", "wma", "aac"},
      video_{"mpeg", "mpg", "mpv", "mp4", "m4v", "mov", "qt", "vob", "3gp", "f4v", "flv", "wmv", "avi"} {}

bool Extensions::KindOf(const std::string& name, ItemKind& kind) const {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    auto in = [&](const std::vector<std::string>& list) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return strcasecmp(e.c_str(), ext.c_str()) == 0; });
    };
    if (in(video_)) {
        kind = kVideo;
        return true;
    }
    if (in(audio_)) {
        kind = kAudio;
        return true;
    }
    return false;
}

std::vector<MediaItem> ListFolder(const std::string& folder, const Extensions& extensions) {
    std::vector<MediaItem> items;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            items.push_back({name, {}, kFolder});
            continue;
        }
        ItemKind kind;
        if (it->is_regular_file(typeError) && extensions.KindOf(name, kind))
            items.push_back({name, {}, kind});
    }
    std::sort(items.begin(), items.end(), [](const MediaItem& a, const MediaItem& b) {
        const int c = strcasecmp(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return items;
}

Grid GridFor(int width, int height) {
    return Grid{std::max(1, height / kCellHeight), std::max(0, width / kCellWidth)};
}

int HitTest(const Grid& g, int firstColumn, int x, int y) {
    if (x < 0 || y < 0)
        return -1;
    return (x / kCellWidth + firstColumn) * g.rows + y / kCellHeight;
}

int ScrollMax(const Grid& g, int itemCount) { return itemCount / g.rows; }

int HScroll(const Grid& g, int n, int p, int code, int thumb) {
    const int last = ScrollMax(g, n), v = g.columns;
    switch (code) {
    case 0: return std::max(0, p - 1);
    case 1: return p + 1 < last ? p + 1 : last;
    case 2: return std::max(0, p - v);
    case 3: return p + v < last ? p + v : last;
    case 4:
    case 5: return thumb;
    case 6: return 0;
    case 7: return last;
    default: return p;
    }
}

} // namespace controls::medialist
