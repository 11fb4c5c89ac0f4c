// The picture cache of the cover program.
#include "CachedPictureLoader.h"

#include <sys/stat.h>

namespace kelvory {

std::shared_ptr<IPicture> CachedPictureLoader::Load(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        cache_.erase(path);
        return inner_.Load(path);
    }
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    auto it = cache_.find(path);
    if (it != cache_.end() && it->second.mtimeNs == mtime && it->second.size == st.st_size) {
        it->second.used = ++clock_;
        return it->second.picture;
    }
    std::shared_ptr<IPicture> picture = inner_.Load(path);
    if (!picture) {
        cache_.erase(path);
        return picture;
    }
    if (cache_.size() >= capacity_ && it == cache_.end()) {
        auto oldest = cache_.begin();
        for (auto e = cache_.begin(); e != cache_.end(); ++e)
            if (e->second.used < oldest->second.used)
                oldest = e;
        cache_.erase(oldest);
    }
    cache_[path] = Entry{mtime, st.st_size, picture, ++clock_};
    return picture;
}

} // namespace kelvory
