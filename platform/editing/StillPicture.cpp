// Decoding check of a still picture through the clip reader the render engine uses.
#include "editing/StillPicture.h"

#include "editing/ClipReaders.h"

#include <cstdint>

namespace editing {

HRESULT CheckStillPicture(const std::string& path) {
    VideoClipReader reader;
    HRESULT hr = reader.Open(path);
    if (FAILED(hr))
        return hr;
    if (!reader.HasVideo())
        return E_FAIL;
    constexpr int kSide = 8;
    const std::uint32_t* pixels = nullptr;
    return reader.PictureAt(0, kSide, kSide, &pixels);
}

} // namespace editing
