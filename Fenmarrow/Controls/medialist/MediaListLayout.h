// The media browser list without widgets: the folder listing (sub-folders and the files of the
// audio and video extensions, sorted by name without regard to case, hidden entries left out),
// the path joining, and the grid of 250 x 50 cells column by column with its hit test and
// horizontal scrolling. Every grid has at least one row per column.
#pragma once

#include "core/Guid.h"

#include <string>
#include <vector>

namespace controls::medialist {

enum ItemKind { kAudio = 0, kVideo = 1, kFolder = 2 };

struct MediaItem {
    std::string name;
    std::string details;
    ItemKind kind = kAudio;
};

inline constexpr int kCellWidth = 250, kCellHeight = 50;

// Folder and name joined by "/", every doubled "/" reduced to one.
std::string JoinPath(const std::string& folder, const std::string& name);

class Extensions {
public:
    Extensions();
    void AddAudio(const std::string& ext) { audio_.push_back(ext); }
    // The kind of a file name by its extension (the text after the last "."; the whole name
    // without one), video first; false for other files.
    bool KindOf(const std::string& name, ItemKind& kind) const;

private:
    std::vector<std::string> audio_, video_;
};

// The folder's items in listing order (details left empty); an unreadable folder lists nothing.
std::vector<MediaItem> ListFolder(const std::string& folder, const Extensions& extensions);

struct Grid {
    int rows = 1;    // rows per column, at least 1
    int columns = 0; // visible columns
};
Grid GridFor(int width, int height);

// The item index at a client point, or -1 left of or above the control.
int HitTest(const Grid& g, int firstColumn, int x, int y);
// The horizontal scroll bar's maximum: item count / rows per column.
int ScrollMax(const Grid& g, int itemCount);
// The first visible column after an SB_* code.
int HScroll(const Grid& g, int itemCount, int firstColumn, int code, int thumb);

} // namespace controls::medialist
