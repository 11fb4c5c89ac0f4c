// Which files the program can transfer: the supported extension lists and the classification
// of a path as video (1), audio (2) or unsupported (0).
#pragma once

#include <string>
#include <vector>

constexpr int MEDIAKIND_UNSUPPORTED = 0;
constexpr int MEDIAKIND_VIDEO = 1;
constexpr int MEDIAKIND_AUDIO = 2;

void GetSupportedExtensions(std::vector<std::string>& video, std::vector<std::string>& audio);
// The extension is what follows the last "." of the file-name part (a dot in a folder name or a
// leading dot gives none), lower-cased.
int GetMediaKind(const std::string& path, const std::vector<std::string>& video,
                 const std::vector<std::string>& audio);
