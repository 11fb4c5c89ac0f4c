// Decoding check of a still picture through the clip reader the render engine uses.
#include "editing/StillPicture.h"

#include "editing/ClipReaders.h"

#include <vector>

namespace editing {

HRESULT CheckStillPicture(const std::string& path) {
    VideoClipReader reader;
    HRESULT hr = reader.Open(path);
    if (FAILED(hr))
        return hr;
    if (!reader.HasVideo())
        return E_FAIL;
    constexpr int kSide = 8;
    std::vector<std::uint8_t> rows(std::size_t((kSide * 3 + 3) & ~3) * kSide);
    return reader.PictureAt(0, kSide, kSide, rows.data());
}

} // namespace editing
