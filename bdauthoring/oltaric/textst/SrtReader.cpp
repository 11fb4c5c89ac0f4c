// The SRT reader: cues, times and the styling tags.
#include "SrtReader.h"

#include "SubtitleScript.h"

#include <algorithm>
#include <cctype>

namespace oltaric {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// H+:MM:SS,mmm at `at` (advanced past it) as milliseconds.
bool Time(std::string_view s, std::size_t& at, std::uint64_t& ms) {
    std::uint64_t h = 0;
    std::size_t digits = 0;
    while (at < s.size() && IsDigit(s[at]) && digits < 4) {
        h = h * 10 + std::uint64_t(s[at++] - '0');
        ++digits;
    }
    if (!digits)
        return false;
    auto two = [&](std::uint64_t& v) {
        if (at + 2 > s.size() || !IsDigit(s[at]) || !IsDigit(s[at + 1]))
            return false;
        v = std::uint64_t(s[at] - '0') * 10 + std::uint64_t(s[at + 1] - '0');
        at += 2;
        return true;
    };
    std::uint64_t m = 0, sec = 0;
    if (at >= s.size() || s[at++] != ':' || !two(m) || m > 59)
        return false;
    if (at >= s.size() || s[at++] != ':' || !two(sec) || sec > 59)
        return false;
    if (at >= s.size() || (s[at] != ',' && s[at] != '.'))
        return false;
    ++at;
    std::uint64_t frac = 0;
    std::size_t fd = 0;
    while (at < s.size() && IsDigit(s[at]) && fd < 3) {
        frac = frac * 10 + std::uint64_t(s[at++] - '0');
        ++fd;
    }
    if (!fd)
        return false;
    while (fd++ < 3)
        frac *= 10;
    ms = ((h * 60 + m) * 60 + sec) * 1000 + frac;
    return true;
}

bool TimeLine(std::string_view line, std::uint64_t& start, std::uint64_t& end) {
    std::size_t at = 0;
    line = TrimBlanks(line);
    if (!Time(line, at, start))
        return false;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (line.substr(at, 3) != "-->")
        return false;
    at += 3;
    while (at < line.size() && line[at] == ' ')
        ++at;
    return Time(line, at, end) && (at == line.size() || line[at] == ' ' || line[at] == '\t');
}

bool Numeric(std::string_view s) {
    s = TrimBlanks(s);
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

} // namespace

std::vector<SrtRun> SrtTextRuns(const std::vector<std::string_view>& lines) {
    std::vector<SrtRun> runs;
    bool italic = false, bold = false;
    auto text = [&](std::string_view t) {
        if (t.empty())
            return;
        if (!runs.empty() && !runs.back().lineBreak && runs.back().italic == italic && runs.back().bold == bold)
            runs.back().text.append(t);
        else
            runs.push_back(SrtRun{false, italic, bold, std::string(t)});
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            runs.push_back(SrtRun{true, italic, bold, {}});
        std::string_view l = lines[i];
        std::size_t at = 0;
        while (at < l.size()) {
            std::size_t open = l.find('<', at);
            std::size_t close = open == std::string_view::npos ? open : l.find('>', open);
            if (close == std::string_view::npos) {
                text(l.substr(at));
                break;
            }
            text(l.substr(at, open - at));
            std::string tag(l.substr(open + 1, close - open - 1));
            std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (tag == "i")
                italic = true;
            else if (tag == "/i")
                italic = false;
            else if (tag == "b")
                bold = true;
            else if (tag == "/b")
                bold = false;
            at = close + 1;
        }
    }
    return runs;
}

int ParseSrt(std::string_view text, std::vector<SrtCue>& cues, int& badLine) {
    cues.clear();
    badLine = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lf = text.find('\n', at);
        std::string_view l = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        lines.push_back(l);
        at = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    std::size_t i = 0;
    std::uint64_t previousEnd = 0;
    while (i < lines.size()) {
        if (TrimBlanks(lines[i]).empty()) {
            ++i;
            continue;
        }
        std::uint64_t start = 0, end = 0;
        std::size_t timeAt = i;
        if (!TimeLine(lines[i], start, end)) {
            if (!Numeric(lines[i]) || i + 1 >= lines.size() || !TimeLine(lines[i + 1], start, end))
                return badLine = int(std::min(i + 1 + (Numeric(lines[i]) ? 1 : 0), lines.size())), 4929;
            timeAt = i + 1;
        }
        if (end <= start || start < previousEnd || end > 0xFFFFFFFFull / 90)
            return badLine = int(timeAt + 1), 4929;
        previousEnd = end;
        i = timeAt + 1;
        std::vector<std::string_view> textLines;
        while (i < lines.size() && !TrimBlanks(lines[i]).empty())
            textLines.push_back(lines[i++]);
        SrtCue cue;
        cue.startMs = std::uint32_t(start);
        cue.endMs = std::uint32_t(end);
        cue.runs = SrtTextRuns(textLines);
        cues.push_back(std::move(cue));
    }
    return 0;
}

} // namespace oltaric
