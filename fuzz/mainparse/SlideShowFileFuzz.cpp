// Fuzz target: the slide-show file. What parses keeps every duration within range, and writes
// back a document that parses to the same slides and audio path.
#include "devices/SlideShowFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SlideShowContent content;
    if (!slideshow::ParseSlideShow(text, content))
        return 0;
    for (const CSlideInfo& slide : content.slides)
        if (!(slide.duration >= slideshow::kShortestSlide && slide.duration <= slideshow::kLongestSlide))
            __builtin_trap();
    SlideShowContent again;
    if (!slideshow::ParseSlideShow(slideshow::FormatSlideShow(content), again) ||
        again.slides.size() != content.slides.size() || again.audioPath != content.audioPath)
        __builtin_trap();
    for (std::size_t i = 0; i < again.slides.size(); ++i)
        if (again.slides[i].path != content.slides[i].path)
            __builtin_trap();
    return 0;
}
