// Fuzz target of the media-information object as the media list uses it: a file of arbitrary
// bytes (kept in a memfd, never on a disk) opened, its duration, picture size, streams, sound
// format and frame rate read, and a thumbnail asked for at the middle.
#include "MediaInfoObject.h"

#include "core/Automation.h"
#include "core/ComObject.h"
#include "core/Text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("media-info-input.mp4", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    auto info = core::MakeCom<mediainfo::CMediaInfoObject>();
    const std::u16string path = core::Utf8ToUtf16("/proc/self/fd/" + std::to_string(fd));
    BSTR name = SysAllocString(path.c_str());
    if (SUCCEEDED(info->Open(name))) {
        double seconds = 0, fps = 0;
        SHORT width = 0, height = 0, channels = 0, bits = 0;
        VARIANT_BOOL video = VARIANT_FALSE, audio = VARIANT_FALSE;
        LONG rate = 0;
        info->GetDuration(&seconds);
        info->GetVideoSize(&width, &height);
        info->HasStreams(&video, &audio);
        info->GetAudioFormat(&rate, &channels, &bits);
        info->GetFrameRate(&fps);
        SAFEARRAY* bitmap = nullptr;
        if (SUCCEEDED(info->GetThumbnail(seconds / 2, 64, 48, &bitmap)) && bitmap)
            SafeArrayDestroy(bitmap);
    }
    SysFreeString(name);
    return 0;
}
