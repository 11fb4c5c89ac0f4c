// CTitleInfo: a DVD title and its descriptor,
// "vobfile=…&range=s,e&…&audio=a&subtitles=s&starttime=t&stoptime=t&duration=d&audioid=i&subtitleid=i
// &palette=c,…" (the 16 subpicture colours in hexadecimal, left out when the title has none).
// Range ends are exclusive. Reading skips empty pieces and pieces without "=" or with an unknown
// key or a malformed number; a repeated key overrides, "range" appends.
#include "dvd/TitleInfo.h"

#include "dvd/TitleDescriptor.h"
#include "dvd/TitleSetInfo.h"

#include <algorithm>
#include <charconv>

namespace dvd {
namespace {

template <typename T> bool ParseInt(std::string_view s, T& v) {
    T parsed{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty())
        return false;
    v = parsed;
    return true;
}

bool ParseRange(std::string_view s, CSectorRange& range) {
    auto comma = s.find(',');
    if (comma == std::string_view::npos)
        return false;
    std::int64_t a = 0, b = 0;
    if (!ParseInt(s.substr(0, comma), a) || !ParseInt(s.substr(comma + 1), b))
        return false;
    if (a < 0 || b <= a || b > std::int64_t(UINT32_MAX))
        return false;
    range = CSectorRange{std::uint32_t(a), std::uint32_t(b)};
    return true;
}

// Sixteen hexadecimal colours separated by ","; false (palette untouched) otherwise.
bool ParsePalette(std::string_view s, std::array<std::uint32_t, 16>& palette) {
    std::array<std::uint32_t, 16> parsed{};
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const auto comma = s.find(',');
        const std::string_view part = s.substr(0, comma);
        if ((comma == std::string_view::npos) != (i + 1 == parsed.size()) || part.empty() || part.size() > 8)
            return false;
        auto r = std::from_chars(part.data(), part.data() + part.size(), parsed[i], 16);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size())
            return false;
        s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
    }
    palette = parsed;
    return true;
}

} // namespace

CTitleInfo::CTitleInfo(const CTitleSetInfo* set) : subtitleIndex(-1), titleSet(set) {
    if (set)
        vobFilePattern = set->GetVobFilePattern();
}

CTitleInfo::CTitleInfo(std::string_view descriptor) : fromDescriptor_(true) {
    while (!descriptor.empty()) {
        auto amp = descriptor.find('&');
        std::string_view piece = descriptor.substr(0, amp);
        descriptor = amp == std::string_view::npos ? std::string_view() : descriptor.substr(amp + 1);
        auto eq = piece.find('=');
        if (piece.empty() || eq == std::string_view::npos)
            continue;
        std::string_view key = piece.substr(0, eq);
        std::string value = DecodeDescriptorValue(piece.substr(eq + 1));
        if (key == "vobfile") {
            vobFilePattern = value;
        } else if (key == "range") {
            CSectorRange r;
            if (ParseRange(value, r))
                ranges.push_back(r);
        } else if (key == "audio") {
            ParseInt(value, audioIndex);
        } else if (key == "subtitles") {
            ParseInt(value, subtitleIndex);
        } else if (key == "starttime") {
            ParseInt(value, startPosition);
        } else if (key == "stoptime") {
            ParseInt(value, stopPosition);
        } else if (key == "duration") {
            if (ParseInt(value, duration))
                durationMs = std::int64_t(duration) * 1000;
        } else if (key == "audioid") {
            ParseInt(value, descriptorAudioId_);
        } else if (key == "subtitleid") {
            ParseInt(value, descriptorSubtitleId_);
        } else if (key == "palette") {
            ParsePalette(value, palette);
        }
    }
}

int CTitleInfo::SelectedAudioStreamId() const {
    if (fromDescriptor_)
        return descriptorAudioId_;
    if (audioIndex < 0 || std::size_t(audioIndex) >= audioStreamIds.size())
        return -1;
    return audioStreamIds[std::size_t(audioIndex)];
}

int CTitleInfo::SelectedSubtitleStreamId() const {
    if (fromDescriptor_)
        return subtitleIndex < 0 ? -1 : descriptorSubtitleId_;
    if (subtitleIndex < 0 || std::size_t(subtitleIndex) >= subtitleStreamIds.size())
        return -1;
    return subtitleStreamIds[std::size_t(subtitleIndex)];
}

std::uint64_t CTitleInfo::SectorCount() const {
    std::uint64_t n = 0;
    for (const auto& r : ranges)
        n += r.Count();
    return n;
}

std::string CTitleInfo::GetDescriptor() const {
    std::string d = "vobfile=" + EncodeDescriptorValue(vobFilePattern);
    for (const auto& r : ranges)
        d += "&range=" + std::to_string(r.start) + "," + std::to_string(r.end);
    d += "&audio=" + std::to_string(audioIndex);
    d += "&subtitles=" + std::to_string(subtitleIndex);
    d += "&starttime=" + std::to_string(startPosition);
    d += "&stoptime=" + std::to_string(stopPosition);
    d += "&duration=" + std::to_string(duration);
    d += "&audioid=" + std::to_string(SelectedAudioStreamId());
    d += "&subtitleid=" + std::to_string(SelectedSubtitleStreamId());
    if (std::all_of(palette.begin(), palette.end(), [](std::uint32_t c) { return c == 0; }))
        return d;
    d += "&palette=";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        char part[12];
        auto r = std::to_chars(part, part + sizeof part, palette[i], 16);
        if (i)
            d += ',';
        d.append(part, r.ptr);
    }
    return d;
}

} // namespace dvd
