// Output file names: the task name of a path, a name made safe for the file system, and the
// first free name in a folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The file-name part of a path (after the last "/"), cut before its last "."; a name without a
// dot (or with only a leading one) is kept whole.
std::string TaskNameFromPath(const std::string& path);

// A name from outside (file name, disc label, online title) as one safe path component: no
// separators, no control characters, not "." or "..", never empty, at most 200 bytes.
std::string MakeSafeFileName(const std::string& name);

// For a candidate output path, every file the transfer would write (the candidate included).
using OutputFilesFor = std::function<std::vector<std::string>(const std::string& path)>;

// "<folder>/<name>.<ext>", else "<folder>/<name> (2).<ext>", " (3)", ...: the first for which
// none of the files the transfer writes exists.
std::string MakeOutputFileName(const std::string& folder, const std::string& extension,
                               const std::string& name, const OutputFilesFor& filesFor = {});
