// ReadMediaInfo: the caption and thumbnail of one file for the media list, from the cache or
// from a fresh media-information object. Reading is serialised across the program by one lock,
// so two lists showing the same folder read each file once; a reader waiting for that lock gives
// up as soon as its stop flag is set.
#pragma once

#include "medialist/MediaCache.h"

#include "IMediaInfo.h"
#include "core/ComPtr.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace medialist {

// What the worker knows of one row: copied from the listing, never a reference into it.
struct MediaInfoRequest {
    std::int64_t rowKey = 0;
    MediaFileKey file;
    std::string displayName;
    std::int64_t mtime = 0; // seconds since 1970, for the date line
};

struct MediaInfoResult {
    std::uint64_t generation = 0; // the listing the row belonged to
    std::int64_t rowKey = 0;
    std::string path;
    std::string caption;
    std::shared_ptr<const Picture> picture; // null: keep the generic picture
};

// Makes a fresh media-information object; the default asks the class table for
// CLSID_MediaInfoObject.
using MediaInfoFactory = std::function<HRESULT(ComPtr<IMediaInfo>* out)>;
MediaInfoFactory DefaultMediaInfoFactory();

// Fills *out (caption and picture; the generation is left alone). The caption is always usable,
// whatever the result: S_OK with details, S_FALSE for a file with neither stream, a failure for a
// file that cannot be read (the caption then says "Formato desconocido"). E_ABORT, with no
// caption, when `stop` was set while waiting for the reading lock.
HRESULT ReadMediaInfo(const MediaInfoRequest& request, const MediaInfoFactory& factory, MediaCache& cache,
                      const std::atomic<bool>* stop, MediaInfoResult* out);

} // namespace medialist
