// The working folder of a job: the disc is authored into "<BDFolder>/.oltaric-work-<process id>"
// (inside the output folder, so on its file system) and only a job that succeeded moves its BDMV
// and CERTIFICATE trees over the old ones: the old trees are renamed into the working folder, the
// new ones renamed out of it, and the working folder with the old trees is then deleted. A job
// that fails, is cancelled or crashes leaves the disc that was there.
#pragma once

#include <string>

namespace oltaric {

// The working folder of this process's job for `target`.
std::string WorkFolderPath(const std::string& target);

// True for a name this library gives to working folders.
bool IsWorkFolderName(const std::string& name);

// Removes the working folders that runs which no longer exist (or this process) left in
// `target`; a tree that such a run had moved aside but not yet replaced is put back first.
void RemoveStaleWorkFolders(const std::string& target);

// Replaces target's BDMV and CERTIFICATE trees with the ones of `work`, then deletes `work`.
// On failure everything is put back as it was, `reason` names the path and the system's error,
// and false is returned (the working folder stays for the caller to remove).
bool CommitWorkFolder(const std::string& work, const std::string& target, std::string& reason);

// Deletes the working folder and everything in it (no error when it is not there).
void RemoveWorkFolder(const std::string& work);

} // namespace oltaric
