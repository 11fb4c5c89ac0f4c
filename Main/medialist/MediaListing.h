// ListMediaFolder: the rows a media list in folder mode shows for one folder. Entries are read
// in name order (case-insensitive, then byte order); hidden entries (a leading ".") and anything
// that is neither a folder nor a regular file are skipped. Folders come first, then the video and
// audio files the options let through, in name order or by modification time.
#pragma once

#include "medialist/Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace medialist {

struct MediaListOptions {
    bool showFolders = true;
    bool showAudio = false;
    bool showVideo = true;
    bool checkBoxes = true;
    bool sortByDate = false;
};

enum MediaRowKind { MEDIAROW_VIDEO = 1, MEDIAROW_AUDIO = 2, MEDIAROW_FOLDER = 3, MEDIAROW_PAGE = 4 };

struct MediaRow {
    std::int64_t key = 0; // unique within the list's life
    std::string path;      // empty for rows the page adds
    std::string displayName;
    std::string caption;
    int kind = MEDIAROW_PAGE;
    bool needsInfo = false;
    bool checked = false;
    std::int64_t mtime = 0;   // seconds since 1970, 0 for folders
    std::int64_t mtimeNs = 0; // the same with nanoseconds, for the cache key
    std::int64_t size = 0;
    std::shared_ptr<const Picture> picture; // null: the kind's generic picture
};

// False when the folder cannot be read (the list then stays empty). Row keys are left 0.
bool ListMediaFolder(const std::string& folder, const MediaListOptions& options, std::vector<MediaRow>* rows);

} // namespace medialist
