// Reading and writing "SlideShow.xml".
#include "devices/SlideShowFile.h"

#include "core/AtomicFile.h"
#include "core/Text.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace slideshow {

float ClampDuration(float seconds) {
    if (std::isnan(seconds))
        return 5.0f;
    if (seconds < kShortestSlide)
        return kShortestSlide;
    if (seconds > kLongestSlide)
        return kLongestSlide;
    return seconds;
}

float ReadDuration(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size()) {
        return 5.0f;
    }
    if (ec == std::errc::result_out_of_range) // beyond float: the sign tells which end
        return text.front() == '-' ? kShortestSlide : kLongestSlide;
    if (ec != std::errc())
        return 5.0f;
    return ClampDuration(value);
}

std::string WriteDuration(float seconds) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, ClampDuration(seconds),
                                         std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buffer, end) : std::string("5.00");
}

bool ParseSlideShow(std::string_view bytes, SlideShowContent& content) {
    // TinyXML's UTF-8 reading trusts the byte sequences, so text that is not UTF-8 is converted.
    const std::string text = core::IsValidUtf8(bytes) ? std::string(bytes) : core::Cp1252ToUtf8(bytes);
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.FirstChildElement("slideshow");
    if (doc.Error() || !root)
        return false;
    SlideShowContent read;
    for (const TiXmlElement* e = root->FirstChildElement("slide"); e; e = e->NextSiblingElement("slide")) {
        CSlideInfo slide;
        if (const char* source = e->Attribute("source"))
            slide.path = source;
        if (const char* duration = e->Attribute("duration"))
            slide.duration = ReadDuration(duration);
        read.slides.push_back(std::move(slide));
    }
    if (const TiXmlElement* audio = root->FirstChildElement("audio"))
        if (const char* source = audio->Attribute("source"))
            read.audioPath = source;
    content = std::move(read);
    return true;
}

std::string FormatSlideShow(const SlideShowContent& content) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("slideshow");
    doc.LinkEndChild(root);
    for (const CSlideInfo& slide : content.slides) {
        auto* e = new TiXmlElement("slide");
        e->SetAttribute("source", slide.path.c_str());
        e->SetAttribute("duration", WriteDuration(slide.duration).c_str());
        root->LinkEndChild(e);
    }
    auto* audio = new TiXmlElement("audio");
    audio->SetAttribute("source", content.audioPath.c_str());
    root->LinkEndChild(audio);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool ReadSlideShowFile(const std::string& path, SlideShowContent& content, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    if (!ParseSlideShow(bytes.str(), content)) {
        if (error)
            *error = "no es una presentación válida";
        return false;
    }
    return true;
}

bool WriteSlideShowFile(const std::string& path, const SlideShowContent& content, std::string* error) {
    return core::WriteFileAtomically(path, FormatSlideShow(content), error);
}

} // namespace slideshow
