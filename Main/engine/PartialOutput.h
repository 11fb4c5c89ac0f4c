// Transfer outputs written aside: every file a transfer writes goes first to a hidden name beside
// its final one ("." + final name + ".partial") and is renamed to its final name only when the
// transfer has finished and its output was found sound. A killed transfer therefore never leaves a
// file under the final name; a later transfer of the same source to the same folder writes the
// same hidden name again. Hidden files of transfers that never ended are removed at the next start
// once they are a day old (a running transfer keeps changing its file).
#pragma once

#include <chrono>
#include <string>
#include <vector>

class CQuenlixDoc;

// "/dir/.name.ext.partial" for "/dir/name.ext".
std::string PartialOutputName(const std::string& finalPath);
// Whether a file name (without folder) has the form PartialOutputName gives.
bool IsPartialOutputName(const std::string& fileName);

// Flushes the finished partial file to the disc, renames it to its final name and flushes the
// folder. 0 on success, else the system's error number (the partial file is left as it was).
int CommitPartialOutput(const std::string& partial, const std::string& finalPath);

// Removes from each folder (not below it) the partial files last changed more than maxAge ago;
// every other file is left alone. Returns how many were removed.
int RemoveStalePartialOutputs(const std::vector<std::string>& folders,
                              std::chrono::seconds maxAge = std::chrono::hours(24));
// The same for every folder the document's target devices write to.
int RemoveStalePartialOutputs(const CQuenlixDoc& doc);
