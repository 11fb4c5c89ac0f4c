// Folder tree creation over std::filesystem.
#include "BDFolderTree.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace oltaric {

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty())
        return relative;
    if (folder.back() == '/')
        return folder + relative;
    return folder + "/" + relative;
}

std::string ClipStreamPath(const std::string& folder, int clip) {
    char name[40];
    std::snprintf(name, sizeof name, "BDMV/STREAM/%05d.m2ts", clip);
    return JoinPath(folder, name);
}

void ClearFolderFiles(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec) || it->is_symlink(fec))
            fs::remove(it->path(), fec);
    }
}

int CreateBDFolderTree(const std::string& folder, bool clearFiles) {
    if (folder.empty() || folder[0] != '/')
        return -1;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        return -1;
    static const char* const kTree[] = {
        "BDMV",          "BDMV/AUXDATA", "BDMV/BACKUP", "BDMV/BACKUP/CLIPINF", "BDMV/BACKUP/PLAYLIST",
        "BDMV/BDJO",     "BDMV/CLIPINF", "BDMV/JAR",    "BDMV/META",           "BDMV/PLAYLIST",
        "BDMV/STREAM",   "CERTIFICATE",  "CERTIFICATE/BACKUP",
    };
    for (const char* sub : kTree) {
        std::string path = JoinPath(folder, sub);
        fs::create_directory(path, ec);
        if (!fs::is_directory(path, ec))
            return -1;
        if (clearFiles)
            ClearFolderFiles(path);
    }
    return 0;
}

} // namespace oltaric
