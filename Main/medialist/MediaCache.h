// MediaCache: finished row captions and thumbnails, so listing a folder again (or the same file
// in another list) reads nothing. An entry belongs to one state of a file: its path, size and
// modification time; a file that changed is read again. The cache keeps at most `capacity`
// entries and forgets the least recently used.
//
// Threads: any thread calls Lookup and Store; one mutex guards the map and the use order.
// Pictures are shared, immutable, and may outlive their entry.
#pragma once

#include "medialist/Picture.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace medialist {

struct MediaFileKey {
    std::string path;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0; // modification time in nanoseconds since 1970
    bool operator==(const MediaFileKey&) const = default;
};

struct MediaCacheItem {
    std::string caption;
    std::shared_ptr<const Picture> picture; // null: the row keeps its generic picture
};

class MediaCache {
public:
    explicit MediaCache(std::size_t capacity = 4096);

    // The process's cache, shared by every media list.
    static MediaCache& Instance();

    std::optional<MediaCacheItem> Lookup(const MediaFileKey& key);
    // Adds or replaces the entry of the key; an entry of the same path with another size or time
    // is dropped.
    void Store(const MediaFileKey& key, MediaCacheItem item);
    std::size_t Size() const;
    void Clear();

private:
    struct Entry {
        MediaFileKey key;
        MediaCacheItem item;
    };
    using Order = std::list<Entry>;

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    Order order_;                                            // most recently used first
    std::unordered_map<std::string, Order::iterator> byPath_; // one entry per path
};

} // namespace medialist
