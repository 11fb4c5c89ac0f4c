// The media-library client's backends.
#include "devices/MediaLibrary.h"

#include <mutex>

namespace {

std::mutex g_lock;
MediaLibraryFactory g_factory;

} // namespace

void SetMediaLibraryFactory(MediaLibraryFactory factory) {
    std::lock_guard lock(g_lock);
    g_factory = std::move(factory);
}

HRESULT ConnectMediaLibrary(std::unique_ptr<IMediaLibrary>* out) {
    out->reset();
    MediaLibraryFactory factory;
    {
        std::lock_guard lock(g_lock);
        factory = g_factory;
    }
    if (!factory)
        return REGDB_E_CLASSNOTREG; // the library program is not installed here
    return factory(out);
}
