// The editing program's folder and file-name helpers: its temporary folder (profile setting
// "Directories"/"Temporary", by default the system's), the user's application-data and music
// folders, the cache folder that takes imported copies a source's own folder cannot, and unique
// file names that are created, never only checked: each name is made with O_CREAT | O_EXCL, so two
// imports (or two programs) can never be handed the same file.
#pragma once

#include <string>

namespace fenmarrow {

std::string GetTemporaryFolder();
std::string GetAppDataFolder();
std::string GetMusicFolder();
// "$XDG_CACHE_HOME/Fenmarrow/Imported" (default ~/.cache), created when missing; empty when it
// cannot be created.
std::string GetImportCacheFolder();

// Creates an empty file "<folder>/<random number>.<extension>" that did not exist and returns its
// path; folder empty = the temporary folder, extension empty = "tmp". Empty (errno set) when no
// file can be created there.
std::string MakeUniqueFileName(const std::string& folder = {}, const std::string& extension = {});

// Creates the empty file that a copy of `source` with the extension `extension` takes in
// `folder`: "<base>.<extension>" when free, else "<base> (2).<extension>", "(3)", ... (base = the
// source's name without its extension). Empty, with errno set, when the folder cannot take it.
std::string CreateCopyName(const std::string& folder, const std::string& source, const std::string& extension);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

} // namespace fenmarrow
