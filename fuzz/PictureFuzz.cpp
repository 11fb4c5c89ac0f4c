// The standard picture object's saved form (tag, byte count, bitmap file) read from arbitrary
// bytes; what loads saves again and loads back.
#include "com/Persist.h"
#include "ui/qt/OlePicture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ComPtr<IPersistStream> picture;
    if (FAILED(OleCreatePictureIndirect(nullptr, IID_IPersistStream, FALSE, picture.GetVoidAddress())))
        return 0;
    ComPtr<IStream> in = core::CreateMemoryStream(data, size);
    if (FAILED(picture->Load(in.Get())))
        return 0;
    ComPtr<IStream> out = core::CreateMemoryStream();
    if (FAILED(picture->Save(out.Get(), TRUE)))
        __builtin_trap();
    out->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    if (FAILED(picture->Load(out.Get())))
        __builtin_trap();
    return 0;
}
