// MediaListModel: the widget-free state of a media list: its mode, folder, rows, check marks,
// the information worker's snapshot and results, and the in-place rename. The list widget draws
// the rows and forwards the user's actions here.
//
// Threads: everything here runs on the list's thread. The worker gets copies of the file rows
// (InfoRequests) and its results come back through ApplyInfo, which drops results of an earlier
// listing (generation) or of rows no longer listed. Check marks are kept by path across
// re-listings of the same folder. A rename remembers the path it began on, and any re-listing
// cancels it.
#pragma once

#include "medialist/FileRename.h"
#include "medialist/MediaInfoRead.h"
#include "medialist/MediaListing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace medialist {

class MediaListModel {
public:
    MediaListOptions options;

    bool ItemMode() const { return itemMode_; }
    const std::string& Folder() const { return folder_; }
    const std::vector<MediaRow>& Rows() const { return rows_; }
    std::uint64_t Generation() const { return generation_; }

    // Folder mode: lists the folder anew (false, and no rows, when it cannot be read).
    bool ShowFolder(const std::string& folder);
    bool Refresh() { return ShowFolder(folder_); }
    // The parent folder ("/" stays "/").
    bool GoUpOneFolder();
    // Item mode: a row of the page's own at `position` (clamped); returns its index.
    int AddImageItem(int position, const std::string& caption, std::shared_ptr<const Picture> picture);
    void Clear();

    // The file rows' facts for the worker, in row order.
    std::vector<MediaInfoRequest> InfoRequests() const;
    // Index of the row updated, or -1 when the result is stale.
    int ApplyInfo(const MediaInfoResult& result);

    void SetChecked(int row, bool checked);
    // The header click of the check column: all file rows unchecked when all were checked,
    // otherwise all checked; folders keep their marks.
    void ToggleAllChecks();
    void UncheckAll();
    std::vector<int> CheckedRows() const;
    // Paths of the checked file rows, in row order.
    std::vector<std::string> CheckedPaths() const;

    // Rename: false when the row is not a file row. The text for the edit is EditableName.
    bool BeginRename(int row);
    bool Renaming() const { return renamePath_.has_value(); }
    const std::string& RenamePath() const;
    // Commits the typed name (then lists the folder anew when a file moved); Unchanged when no
    // rename was under way.
    RenameOutcome EndRename(const std::string& newName, std::string* detail = nullptr);
    void CancelRename() { renamePath_.reset(); }

private:
    void Relisted();

    bool itemMode_ = true;
    std::string folder_;
    std::vector<MediaRow> rows_;
    std::uint64_t generation_ = 0;
    std::int64_t nextKey_ = 1;
    std::vector<std::string> checkedPaths_; // of the last listing, kept across a re-listing
    std::optional<std::string> renamePath_;
};

} // namespace medialist
