// A picture loader that keeps what it decoded, keyed by path, modification time and size, so
// undo, redo and paste (which rebuild image objects from an archive) reuse the decoded picture
// instead of reading the file again. A changed file is decoded anew.
#pragma once

#include "PictureLoader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace kelvory {

class CachedPictureLoader : public IPictureLoader {
public:
    explicit CachedPictureLoader(IPictureLoader& inner, std::size_t capacity = 64)
        : inner_(inner), capacity_(capacity) {}
    std::shared_ptr<IPicture> Load(const std::string& path) override;
    std::size_t Size() const { return cache_.size(); }

private:
    struct Entry {
        std::int64_t mtimeNs = 0;
        std::int64_t size = 0;
        std::shared_ptr<IPicture> picture;
        std::uint64_t used = 0;
    };
    IPictureLoader& inner_;
    std::size_t capacity_;
    std::map<std::string, Entry> cache_;
    std::uint64_t clock_ = 0;
};

} // namespace kelvory
