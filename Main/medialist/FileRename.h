// The media list's in-place rename on disk: the name the edit shows for a path (without folder
// and extension), the check of the typed name, and the move that never replaces another file.
#pragma once

#include <string>

namespace medialist {

enum class RenameOutcome {
    Renamed,
    Unchanged,     // the same name: nothing to do
    InvalidName,   // empty, "." or "..", or holding a "/" or a NUL
    AlreadyExists, // another file has the new name; it is left alone
    Failed,        // the move itself failed (errno-based text in the detail)
};

// "clip.final" for "/v/clip.final.mp4"; "noext" for "/v/noext".
std::string EditableName(const std::string& path);
// Folder of `path`, the new name and the old extension.
std::string RenamedPath(const std::string& path, const std::string& newName);

// Moves `path` to RenamedPath(path, newName) without replacing an existing file. `newPath` gets
// the target, `detail` the system's reason of a failure.
RenameOutcome RenameMediaFile(const std::string& path, const std::string& newName, std::string* newPath = nullptr,
                              std::string* detail = nullptr);

} // namespace medialist
