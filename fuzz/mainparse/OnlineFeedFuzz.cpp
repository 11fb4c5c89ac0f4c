// Fuzz target: the online video service's feed and watch page. The input is read as a feed and
// as a watch page; every address kept must be http or https, and a video address must start at
// the video base.
#include "devices/OnlineVideoFeed.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    VideoResultList results;
    const int total = onlinevideo::ReadVideoFeed(text, "http://v", results);
    if (total < -1 || (total == -1 && !results.empty()))
        __builtin_trap();
    for (const auto& r : results) {
        const std::string page = r->GetPageURL(), thumb = r->GetThumbnailURL();
        if ((!page.empty() && !onlinevideo::IsWebAddress(page)) || (!thumb.empty() && !onlinevideo::IsWebAddress(thumb)))
            __builtin_trap();
        (void)onlinevideo::MakeTaskName(r->GetTitle());
    }
    const std::string address = onlinevideo::MakeVideoAddress("http://v", text);
    if (!address.empty() && address.compare(0, 22, "http://v/get_video?vid") != 0)
        __builtin_trap();
    return 0;
}
