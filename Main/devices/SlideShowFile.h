// The slide-show file "SlideShow.xml": a "slideshow" root with one "slide" (attributes "source"
// and "duration", seconds with two decimals) per picture and one "audio" (attribute "source").
// Written in UTF-8 with the encoding declared, through a temporary file and a rename; read with
// TinyXML's UTF-8 handling, a file that is not valid UTF-8 being taken as Windows-1252 (files of
// earlier versions). Durations are read and written in the C locale and kept within 0.04 to
// 3,600 seconds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CSlideInfo {
    std::string path;      // the picture, UTF-8
    float duration = 5.0f; // seconds
};

struct SlideShowContent {
    std::vector<CSlideInfo> slides; // every "slide" element, missing pictures included
    std::string audioPath;
};

namespace slideshow {

inline constexpr float kShortestSlide = 0.04f;
inline constexpr float kLongestSlide = 3600.0f;

// The attribute's text as seconds: 5.0 when it is not a number, otherwise within the range.
float ReadDuration(std::string_view text);
// "7.50"
std::string WriteDuration(float seconds);
// Brings a duration into the range (5.0 for NaN).
float ClampDuration(float seconds);

// False when the text is no slide-show document (no "slideshow" root element).
bool ParseSlideShow(std::string_view text, SlideShowContent& content);
std::string FormatSlideShow(const SlideShowContent& content);

// False with the system's reason in `error` when the file cannot be read or is no slide show.
bool ReadSlideShowFile(const std::string& path, SlideShowContent& content, std::string* error = nullptr);
// False with the system's reason when it cannot be written; the earlier file then stays whole.
bool WriteSlideShowFile(const std::string& path, const SlideShowContent& content, std::string* error = nullptr);

} // namespace slideshow
