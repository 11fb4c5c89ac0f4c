// Listing one folder for the media list.
#include "medialist/MediaListing.h"

#include "medialist/MediaCaption.h"

#include "engine/MediaKind.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace medialist {

namespace {

bool NameBefore(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z')
            cb = cb - 'A' + 'a';
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

bool ListMediaFolder(const std::string& folder, const MediaListOptions& options, std::vector<MediaRow>* rows) {
    rows->clear();
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), NameBefore);

    std::vector<std::string> video, audio;
    GetSupportedExtensions(video, audio);
    std::size_t folders = 0;
    for (const std::string& name : names) {
        MediaRow row;
        row.path = Join(folder, name);
        row.displayName = name;
        struct stat st{};
        if (stat(row.path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            continue;
        if (S_ISDIR(st.st_mode) && options.showFolders) {
            row.kind = MEDIAROW_FOLDER;
            row.caption = FolderCaption(name);
            rows->insert(rows->begin() + std::ptrdiff_t(folders++), std::move(row));
            continue;
        }
        const int kind = GetMediaKind(row.path, video, audio);
        if (kind == MEDIAKIND_UNSUPPORTED || (kind == MEDIAKIND_VIDEO && !options.showVideo) ||
            (kind == MEDIAKIND_AUDIO && !options.showAudio))
            continue;
        row.kind = kind == MEDIAKIND_VIDEO ? MEDIAROW_VIDEO : MEDIAROW_AUDIO;
        row.needsInfo = true;
        row.mtime = st.st_mtim.tv_sec;
        row.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        row.size = st.st_size;
        row.caption = ReadingCaption(name, row.mtime);
        auto at = rows->end();
        if (options.sortByDate) {
            // In front of the first file written later; equal times keep name order.
            at = std::find_if(rows->begin(), rows->end(), [&](const MediaRow& r) {
                return r.kind != MEDIAROW_FOLDER && r.mtime > row.mtime;
            });
        }
        rows->insert(at, std::move(row));
    }
    return true;
}

} // namespace medialist
