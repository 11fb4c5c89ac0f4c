// The state of a media list.
#include "medialist/MediaListModel.h"

#include <algorithm>

namespace medialist {

void MediaListModel::Relisted() {
    ++generation_;
    renamePath_.reset();
}

bool MediaListModel::ShowFolder(const std::string& folder) {
    // Marks survive a re-listing of the same folder, not a change of folder.
    std::vector<std::string> keep;
    if (!itemMode_ && folder == folder_)
        keep = CheckedPaths();
    itemMode_ = false;
    folder_ = folder;
    Relisted();
    const bool ok = ListMediaFolder(folder, options, &rows_);
    for (MediaRow& row : rows_) {
        row.key = nextKey_++;
        row.checked = row.kind != MEDIAROW_FOLDER && std::find(keep.begin(), keep.end(), row.path) != keep.end();
    }
    return ok;
}

bool MediaListModel::GoUpOneFolder() {
    std::string parent = folder_;
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const std::size_t slash = parent.find_last_of('/');
    parent = slash == std::string::npos || slash == 0 ? std::string("/") : parent.substr(0, slash);
    return ShowFolder(parent);
}

int MediaListModel::AddImageItem(int position, const std::string& caption, std::shared_ptr<const Picture> picture) {
    MediaRow row;
    row.key = nextKey_++;
    row.kind = MEDIAROW_PAGE;
    row.caption = caption;
    row.picture = std::move(picture);
    position = std::clamp(position, 0, int(rows_.size()));
    rows_.insert(rows_.begin() + position, std::move(row));
    return position;
}

void MediaListModel::Clear() {
    rows_.clear();
    Relisted();
}

std::vector<MediaInfoRequest> MediaListModel::InfoRequests() const {
    std::vector<MediaInfoRequest> out;
    for (const MediaRow& row : rows_) {
        if (!row.needsInfo)
            continue;
        MediaInfoRequest r;
        r.rowKey = row.key;
        r.file = MediaFileKey{row.path, row.size, row.mtimeNs};
        r.displayName = row.displayName;
        r.mtime = row.mtime;
        out.push_back(std::move(r));
    }
    return out;
}

int MediaListModel::ApplyInfo(const MediaInfoResult& result) {
    if (result.generation != generation_)
        return -1;
    // A listing numbers its rows in order, so the key is found by halving; rows the page added
    // later break the order, and then every row is looked at.
    auto apply = [&](std::size_t i) {
        MediaRow& row = rows_[i];
        row.caption = result.caption;
        if (result.picture)
            row.picture = result.picture;
        return int(i);
    };
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), result.rowKey,
                                     [](const MediaRow& r, std::int64_t key) { return r.key < key; });
    if (it != rows_.end() && it->key == result.rowKey && it->path == result.path)
        return apply(std::size_t(it - rows_.begin()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == result.rowKey && rows_[i].path == result.path)
            return apply(i);
    return -1;
}

void MediaListModel::SetChecked(int row, bool checked) {
    if (row >= 0 && row < int(rows_.size()))
        rows_[std::size_t(row)].checked = checked;
}

void MediaListModel::ToggleAllChecks() {
    bool all = true;
    for (const MediaRow& row : rows_)
        if (row.kind != MEDIAROW_FOLDER && !row.checked)
            all = false;
    for (MediaRow& row : rows_)
        if (row.kind != MEDIAROW_FOLDER)
            row.checked = !all;
}

void MediaListModel::UncheckAll() {
    for (MediaRow& row : rows_)
        row.checked = false;
}

std::vector<int> MediaListModel::CheckedRows() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].checked)
            out.push_back(int(i));
    return out;
}

std::vector<std::string> MediaListModel::CheckedPaths() const {
    std::vector<std::string> out;
    for (const MediaRow& row : rows_)
        if (row.checked && row.kind != MEDIAROW_FOLDER && !row.path.empty())
            out.push_back(row.path);
    return out;
}

bool MediaListModel::BeginRename(int row) {
    renamePath_.reset();
    if (itemMode_ || row < 0 || row >= int(rows_.size()))
        return false;
    const MediaRow& r = rows_[std::size_t(row)];
    if (r.kind != MEDIAROW_VIDEO && r.kind != MEDIAROW_AUDIO)
        return false;
    renamePath_ = r.path;
    return true;
}

const std::string& MediaListModel::RenamePath() const {
    static const std::string none;
    return renamePath_ ? *renamePath_ : none;
}

RenameOutcome MediaListModel::EndRename(const std::string& newName, std::string* detail) {
    if (!renamePath_)
        return RenameOutcome::Unchanged;
    const std::string path = *renamePath_;
    renamePath_.reset();
    const RenameOutcome outcome = RenameMediaFile(path, newName, nullptr, detail);
    if (outcome == RenameOutcome::Renamed)
        Refresh();
    return outcome;
}

} // namespace medialist
