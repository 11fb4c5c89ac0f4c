// The media list's commands on disk and on the companion programs: deleting the selected files
// (never a folder) and starting the player or the editing program with one file. The programs
// are started beside this one, with the path as one argument and no shell.
#pragma once

#include "medialist/MediaListModel.h"

#include "core/HResult.h"

#include <string>
#include <vector>

namespace medialist {

inline constexpr const char* kPlayerProgram = "Drennet"; // the executable's name beside this one
inline constexpr const char* kEditorProgram = "Fenmarrow";

// Deletes the files of the given rows (folder rows and page rows are skipped), then lists the
// folder again. Returns how many files were deleted; the paths that could not be deleted go to
// `failed`.
int DeleteMediaFiles(MediaListModel& model, const std::vector<int>& rows, std::vector<std::string>* failed = nullptr);

// Starts `program` found beside this one with `path` as its only argument.
HRESULT OpenWithCompanion(const std::string& program, const std::string& path);

} // namespace medialist
