// Reading one file's caption and thumbnail through the media-information object.
#include "medialist/MediaInfoRead.h"

#include "medialist/MediaCaption.h"

#include "com/Com.h"
#include "core/Automation.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace medialist {

namespace {

std::timed_mutex& ReadingLock() {
    static std::timed_mutex* lock = new std::timed_mutex; // outlives workers left running at exit
    return *lock;
}

// Thumbnail size at which the list draws its pictures.
constexpr LONG kThumbWidth = 64;
constexpr LONG kThumbHeight = 48;

// Owns a returned array until the end of the scope.
struct ArrayHolder {
    SAFEARRAY* array = nullptr;
    ~ArrayHolder() {
        if (array)
            SafeArrayDestroy(array);
    }
};

std::shared_ptr<const Picture> PictureFromArray(SAFEARRAY* array) {
    if (!array || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 1)
        return nullptr;
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lo)) || FAILED(SafeArrayGetUBound(array, 1, &hi)) || hi < lo)
        return nullptr;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return nullptr;
    auto picture = PictureFromPackedBitmap(static_cast<const std::uint8_t*>(data),
                                           std::size_t(std::int64_t(hi) - lo + 1));
    SafeArrayUnaccessData(array);
    return picture;
}

} // namespace

MediaInfoFactory DefaultMediaInfoFactory() {
    return [](ComPtr<IMediaInfo>* out) {
        return CoCreateInstance(CLSID_MediaInfoObject, nullptr, CLSCTX_ALL, IID_IMediaInfo, out->GetVoidAddress());
    };
}

HRESULT ReadMediaInfo(const MediaInfoRequest& request, const MediaInfoFactory& factory, MediaCache& cache,
                      const std::atomic<bool>* stop, MediaInfoResult* out) {
    std::unique_lock lock(ReadingLock(), std::defer_lock);
    while (!lock.try_lock_for(std::chrono::milliseconds(20))) {
        if (stop && stop->load())
            return E_ABORT;
    }
    out->rowKey = request.rowKey;
    out->path = request.file.path;
    out->picture = nullptr;
    if (auto cached = cache.Lookup(request.file)) {
        out->caption = cached->caption;
        out->picture = cached->picture;
        return S_OK;
    }
    out->caption = UnknownFormatCaption(request.displayName, request.mtime);
    cache.Store(request.file, MediaCacheItem{out->caption, nullptr});

    ComPtr<IMediaInfo> info;
    HRESULT hr = factory ? factory(std::addressof(info)) : E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    if (!info)
        return E_NOINTERFACE;
    core::Bstr path = core::Bstr::FromUtf8(request.file.path);
    if (FAILED(hr = info->Open(path)))
        return hr;
    double duration = 0;
    if (FAILED(hr = info->GetDuration(&duration)))
        return hr;
    VARIANT_BOOL video = 0, audio = 0;
    if (FAILED(hr = info->HasStreams(&video, &audio)))
        return hr;
    if (video) {
        SHORT w = 0, h = 0;
        if (FAILED(hr = info->GetVideoSize(&w, &h)))
            return hr;
        out->caption = VideoCaption(request.displayName, duration, w, h, request.mtime);
        ArrayHolder thumb;
        const HRESULT thumbHr = info->GetThumbnail(duration * 0.5, kThumbWidth, kThumbHeight, &thumb.array);
        if (SUCCEEDED(thumbHr))
            out->picture = PictureFromArray(thumb.array);
        // Without a usable thumbnail the details still hold; the generic picture stays.
        cache.Store(request.file, MediaCacheItem{out->caption, out->picture});
        return SUCCEEDED(thumbHr) ? S_OK : thumbHr;
    }
    if (audio) {
        LONG rate = 0;
        SHORT channels = 0, bits = 0;
        if (FAILED(hr = info->GetAudioFormat(&rate, &channels, &bits)))
            return hr;
        out->caption = AudioCaption(request.displayName, duration, rate, channels, bits, request.mtime);
        cache.Store(request.file, MediaCacheItem{out->caption, nullptr});
        return S_OK;
    }
    return S_FALSE;
}

} // namespace medialist
