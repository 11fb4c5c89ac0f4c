// Parsing of the XDG user folder list. The file is written by xdg-user-dirs-update and read by
// shells, so values are double-quoted with backslash escapes.
#include "system/UserDirs.h"

#include "core/Text.h"

#include <optional>

namespace sys {
namespace {

// The text between the double quotes, escapes resolved; nullopt when not properly quoted.
std::optional<std::string> Unquote(std::string_view v) {
    if (v.size() < 2 || v.front() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\\') {
            if (++i >= v.size())
                return std::nullopt;
            out += v[i];
        } else if (c == '"') {
            if (!core::TrimBlanks(v.substr(i + 1)).empty())
                return std::nullopt;
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Expand(const std::string& value, const std::string& home) {
    for (std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
        if (value.compare(0, prefix.size(), prefix) == 0) {
            std::string_view rest = std::string_view(value).substr(prefix.size());
            if (!rest.empty() && rest.front() != '/')
                return std::nullopt; // "$HOMEX" is some other variable
            if (home.empty())
                return std::nullopt;
            std::string out = home;
            while (out.size() > 1 && out.back() == '/')
                out.pop_back();
            while (rest.size() > 1 && rest.back() == '/')
                rest.remove_suffix(1);
            if (rest != "/")
                out += rest;
            return out;
        }
    }
    if (!value.empty() && value.front() == '/')
        return value;
    return std::nullopt;
}

} // namespace

std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home) {
    std::map<std::string, std::string> dirs;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = core::TrimBlanks(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string name(core::TrimBlanks(line.substr(0, eq)));
        auto value = Unquote(core::TrimBlanks(line.substr(eq + 1)));
        if (name.empty() || !value)
            continue;
        if (auto path = Expand(*value, home))
            dirs[name] = *path;
    }
    return dirs;
}

} // namespace sys
