// The player's arithmetic without windows: the clip page's buttons and paging, captions, the
// clip list beside the program, the video's letterbox, the transport bar's cells and progress
// rectangle, the seek position of a click and the bar's hiding. Rectangles have exclusive right
// and bottom edges (ui::Rect).
#pragma once

#include "ui/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drennet {

// One button of the clip page (CButtonInfo without the hover flag).
struct ClipButton {
    std::string caption;
    std::string command; // "open:" + path, "back" or "next"
    ui::Rect rect;
};

struct ClipPage {
    std::vector<ClipButton> buttons;
    int pageSize = 0; // slots that fit, filled or not
};

// The buttons of the page that starts at `pageStart` in a client area of the given size; the
// back and next texts are the string table's.
ClipPage BuildClipPage(int clientWidth, int clientHeight, const std::vector<std::string>& clips, int pageStart,
                       const std::string& backText, const std::string& nextText);
// The page start after "back" and after "next".
int PageBack(int pageStart, int pageSize);
int PageNext(int pageStart, int pageSize, int clipCount);

// The file name without its folder and its last extension: "/x/a.b.mp4" gives "a.b".
std::string ClipCaption(const std::string& path);
// The ".mp4" files (any case) in `folder`, full paths sorted by name.
std::vector<std::string> FindClips(const std::string& folder);

// The picture's rectangle inside an area of W x H for the aspect ratio ax : ay (centred; the
// area's own corner at 0, 0).
ui::Rect Letterbox(int width, int height, long ax, long ay);

// Transport bar: 64 x 64 cells from the left, the progress rectangle after them.
inline constexpr int kBarHeight = 64;
inline constexpr int kCellSize = 64;
ui::Rect ButtonCell(int index);
ui::Rect ProgressRect(int buttonCount, int barWidth, int barHeight);
// The filled part of the progress rectangle for position / duration (seconds); none for a
// duration of 0 or less.
std::optional<ui::Rect> ProgressFill(const ui::Rect& progress, float position, float duration);
// The position in seconds a click at x in the progress rectangle asks for; none when the
// duration is 0 or less or the rectangle has no width.
std::optional<float> SeekSeconds(int x, const ui::Rect& progress, float duration);
// Seconds to the graph's 100 ns units, truncated.
std::int64_t SecondsToUnits(float seconds);

// The bar hides once more than this has passed since the mouse last moved.
inline constexpr std::int64_t kBarHideMs = 2000;
inline bool BarShouldHide(std::int64_t nowMs, std::int64_t lastMoveMs) { return nowMs - lastMoveMs > kBarHideMs; }

} // namespace drennet
