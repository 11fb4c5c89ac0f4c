// The BDMV folder tree under a job's output folder: BDMV with AUXDATA, BACKUP (CLIPINF,
// PLAYLIST), BDJO, CLIPINF, JAR, META, PLAYLIST, STREAM, and CERTIFICATE with BACKUP.
#pragma once

#include <string>

namespace oltaric {

// Creates every folder of `folder` (which must be an absolute path) and the thirteen folders of
// the tree; when `clearFiles` is set, deletes the plain files directly in each of the thirteen
// right after creating it. -1 when the folder is empty, relative or cannot be made; 0 otherwise.
int CreateBDFolderTree(const std::string& folder, bool clearFiles);

// Deletes every plain file directly in `folder` (sub-folders and their contents stay).
void ClearFolderFiles(const std::string& folder);

// "<folder>/<relative>" with exactly one separator.
std::string JoinPath(const std::string& folder, const std::string& relative);

// "<folder>/BDMV/STREAM/<clip, five digits>.m2ts": where a title's clip is written.
std::string ClipStreamPath(const std::string& folder, int clip);

} // namespace oltaric
