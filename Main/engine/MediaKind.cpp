// Supported extensions and media kind of a path.
#include "engine/MediaKind.h"

#include "core/Text.h"

#include <algorithm>

void GetSupportedExtensions(std::vector<std::string>& video, std::vector<std::string>& audio) {
    video = {"mpeg", "mpg", "mpv", "mp4", "m4v", "mov", "qt", "vob", "3gp", "f4v", "flv", "wmv", "avi", "ts"};
    audio = {"wav", "mp3", "mpa", "m4a", "wma", "aac"};
}

int GetMediaKind(const std::string& path, const std::vector<std::string>& video,
                 const std::vector<std::string>& audio) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    std::string ext;
    if (dot != std::string::npos && dot > nameStart)
        ext = core::AsciiLower(path.substr(dot + 1));
    if (ext.empty())
        return MEDIAKIND_UNSUPPORTED;
    if (std::find(video.begin(), video.end(), ext) != video.end())
        return MEDIAKIND_VIDEO;
    if (std::find(audio.begin(), audio.end(), ext) != audio.end())
        return MEDIAKIND_AUDIO;
    return MEDIAKIND_UNSUPPORTED;
}
