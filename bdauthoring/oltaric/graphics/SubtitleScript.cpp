// Reading of the bitmap subtitle script.
#include "SubtitleScript.h"

#include <algorithm>
#include <cctype>

namespace oltaric {
namespace {

bool Digits(std::string_view s, std::size_t at, std::size_t n, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        value = value * 10 + std::uint32_t(s[i] - '0');
    }
    return true;
}

// HH:MM:SS:mmm at `at` as 90 kHz ticks.
bool Time(std::string_view s, std::size_t at, std::uint32_t& ticks) {
    std::uint32_t h, m, sec, ms;
    if (!Digits(s, at, 2, h) || !Digits(s, at + 3, 2, m) || !Digits(s, at + 6, 2, sec) || !Digits(s, at + 9, 3, ms))
        return false;
    ticks = ((h * 3600 + m * 60 + sec) * 1000 + ms) * 90;
    return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

int ParseTimes(std::string_view part, std::uint32_t& start, std::uint32_t& end, int& alignment) {
    if (part.size() < 27)
        return -1;
    for (std::size_t at : {2, 5, 8, 15, 18, 21})
        if (part[at] != ':')
            return -1;
    if (part[12] != '&' || part[25] != '&')
        return -1;
    if (!Time(part, 0, start) || !Time(part, 13, end))
        return -1;
    alignment = part[26] - '0';
    return 0;
}

int ParseSubtitleScript(std::string_view text, BitmapSubtitleScript& out, int& badLine) {
    out = BitmapSubtitleScript{};
    badLine = 0;
    std::size_t at = 0;
    int number = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        at = lf == std::string_view::npos ? text.size() : lf + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            std::size_t pct = line.find('%');
            static constexpr std::string_view kMarker = "subtitle file mark";
            if (pct == std::string_view::npos || !EqualNoCase(TrimBlanks(line.substr(0, pct)), kMarker))
                return badLine = number, 4927;
            std::uint32_t n = 0;
            for (std::size_t i = pct + 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
                n = std::min<std::uint32_t>(n * 10 + std::uint32_t(line[i] - '0'), 1000);
            out.whiteOpacity = std::uint8_t(n); // taken as one byte
            first = false;
            continue;
        }
        if (TrimBlanks(line).empty())
            continue;
        if (EqualNoCase(TrimBlanks(line), "END"))
            break;
        std::size_t pct = line.find('%');
        BitmapSubtitle s;
        if (pct == std::string_view::npos || ParseTimes(line.substr(0, pct), s.start, s.end, s.alignment) != 0)
            return badLine = number, 4929;
        if (s.end <= s.start || (!out.subtitles.empty() && s.start < out.subtitles.back().end))
            return badLine = number, 4929;
        s.picture = std::string(TrimBlanks(line.substr(pct + 1)));
        out.subtitles.push_back(std::move(s));
    }
    if (first)
        return badLine = 1, 4927;
    return 0;
}

} // namespace oltaric
