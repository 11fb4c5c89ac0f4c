// The bounded cache of media-list captions and thumbnails.
#include "medialist/MediaCache.h"

namespace medialist {

MediaCache::MediaCache(std::size_t capacity) : capacity_(capacity ? capacity : 1) {}

MediaCache& MediaCache::Instance() {
    // Never destroyed: a worker left inside a hanging read may still reach it at exit.
    static MediaCache* cache = new MediaCache;
    return *cache;
}

std::optional<MediaCacheItem> MediaCache::Lookup(const MediaFileKey& key) {
    std::lock_guard lock(mutex_);
    auto it = byPath_.find(key.path);
    if (it == byPath_.end() || !(it->second->key == key))
        return std::nullopt;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->item;
}

void MediaCache::Store(const MediaFileKey& key, MediaCacheItem item) {
    std::lock_guard lock(mutex_);
    auto it = byPath_.find(key.path);
    if (it != byPath_.end()) {
        it->second->key = key;
        it->second->item = std::move(item);
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.push_front(Entry{key, std::move(item)});
    byPath_[key.path] = order_.begin();
    while (order_.size() > capacity_) {
        byPath_.erase(order_.back().key.path);
        order_.pop_back();
    }
}

std::size_t MediaCache::Size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

void MediaCache::Clear() {
    std::lock_guard lock(mutex_);
    byPath_.clear();
    order_.clear();
}

} // namespace medialist
