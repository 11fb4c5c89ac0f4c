// The dump's JSON: tracks with their settings and clips, times in 100-ns units.
#include "ProjectJson.h"

#include "ravelin/Ravelin.h"

#include "core/Text.h"

#include <cstdio>

namespace fenmarrow::tool {
namespace {

void Quoted(std::string& out, const std::string& s) {
    out += core::JsonQuoted(s);
}

} // namespace

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

std::string ProjectJson(const ProjectRecord& project) {
    std::string out = "{\"tracks\": [";
    for (std::size_t i = 0; i < project.tracks.size(); ++i) {
        const TrackRecord& t = project.tracks[i];
        char gain[32];
        std::snprintf(gain, sizeof gain, "%.9g", double(t.gain));
        out += i ? ", " : "";
        out += "{\"type\": ";
        out += t.type == TRACKTYPE_VIDEO ? "\"video\"" : "\"audio\"";
        out += ", \"effects\": \"" + Hex(t.effects) + "\", \"gain\": " + gain +
               ", \"height\": " + std::to_string(t.height) + ", \"title\": ";
        Quoted(out, t.title);
        out += ", \"clips\": [";
        for (std::size_t k = 0; k < t.clips.size(); ++k) {
            const ClipRecord& c = t.clips[k];
            out += k ? ", " : "";
            out += "{\"path\": ";
            Quoted(out, c.path);
            out += ", \"begin\": " + std::to_string(c.begin) + ", \"end\": " + std::to_string(c.end) +
                   ", \"crop_begin\": " + std::to_string(c.cropBegin) + ", \"crop_end\": " +
                   std::to_string(c.cropEnd) + ", \"transition\": " + std::to_string(c.transition) + "}";
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

} // namespace fenmarrow::tool
