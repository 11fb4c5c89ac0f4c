// The player's page, letterbox and transport arithmetic.
#include "PlayerLayout.h"

#include "core/Text.h"

#include <algorithm>
#include <filesystem>

namespace drennet {

ClipPage BuildClipPage(int clientWidth, int clientHeight, const std::vector<std::string>& clips, int pageStart,
                       const std::string& backText, const std::string& nextText) {
    ClipPage page;
    const int l = 20, t = 20, r = clientWidth - 20, b = clientHeight - 20;
    ui::Rect slot{l + 40, t + 40, r, t + 100};
    std::size_t next = std::size_t(std::clamp(pageStart, 0, int(clips.size())));
    while (slot.bottom < b - 70) {
        if (next < clips.size()) {
            page.buttons.push_back({ClipCaption(clips[next]), "open:" + clips[next], slot});
            ++next;
        }
        slot = slot.Offset(0, 70);
        ++page.pageSize;
    }
    if (pageStart > 0)
        page.buttons.push_back({backText, "back", {l, b - 60, l + 200, b}});
    if (next < clips.size())
        page.buttons.push_back({nextText, "next", {r - 200, b - 60, r, b}});
    return page;
}

int PageBack(int pageStart, int pageSize) {
    return std::max(pageStart - pageSize, 0);
}

int PageNext(int pageStart, int pageSize, int clipCount) {
    return std::min(pageStart + pageSize, clipCount - 1);
}

std::string ClipCaption(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> FindClips(const std::string& folder) {
    std::vector<std::string> clips;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && core::AsciiLower(name.substr(name.size() - 4)) == ".mp4" && it->is_regular_file(ec))
            clips.push_back(it->path().string());
    }
    std::sort(clips.begin(), clips.end());
    return clips;
}

ui::Rect Letterbox(int width, int height, long ax, long ay) {
    const long W = width, H = height;
    const long dx = std::max(ax, 1L), dy = std::max(ay, 1L);
    const long w = W < H * ax / dy ? W : H * ax / dy;
    const long h = H >= W * ay / dx ? W * ay / dx : H;
    const long left = (W - w) / 2, top = (H - h) / 2;
    return {int(left), int(top), int(left + w), int(top + h)};
}

ui::Rect ButtonCell(int index) {
    return {index * kCellSize, 0, (index + 1) * kCellSize, kCellSize};
}

ui::Rect ProgressRect(int buttonCount, int barWidth, int barHeight) {
    return {buttonCount * kCellSize + 16, (barHeight - 16) / 2, barWidth - 16, (barHeight + 16) / 2};
}

std::optional<ui::Rect> ProgressFill(const ui::Rect& progress, float position, float duration) {
    if (!(duration > 0))
        return std::nullopt;
    ui::Rect inner{progress.left + 2, progress.top + 2, progress.right - 2, progress.bottom - 2};
    const double fraction = std::clamp(double(position) / double(duration), 0.0, 1.0);
    inner.right = inner.left + int(double(inner.Width()) * fraction);
    return inner;
}

std::optional<float> SeekSeconds(int x, const ui::Rect& progress, float duration) {
    if (!(duration > 0) || progress.Width() <= 0)
        return std::nullopt;
    return float(x - progress.left) * duration / float(progress.Width());
}

std::int64_t SecondsToUnits(float seconds) {
    return std::int64_t(double(seconds) * 10'000'000.0);
}

} // namespace drennet
