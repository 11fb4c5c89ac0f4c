// Small helpers of the disc targets: their burn folders, the size of the files a folder holds
// with one extension, and emptying a folder of its plain files.
#pragma once

#include <cstdint>
#include <string>

// <per-user application data>/Castrona/Sarvodan/<name>, created (with every missing level);
// empty when the application data folder cannot be found or made.
std::string MakeBurnFolder(const std::string& name);

// Sum of the lengths of the folder's files whose name ends in "." + extension (any case); files
// that cannot be read count 0.
std::int64_t GetFilesSize(const std::string& folder, const std::string& extension);

// Deletes every entry of the folder that is not a folder; sub-folders and their contents stay.
void DeleteFilesInFolder(const std::string& folder);
