// The engines' media library: the parts of the DVD and Blu-ray jobs that need FFmpeg and the
// authoring library (the title check, the menu's still video, the Blu-ray authoring calls),
// built as a module of their own and loaded when a job first needs them, so that a program that
// only burns, or that has a job to start, does not load those libraries before it can start.
// Threads: MediaLibrary may be called from any thread; the first call loads the module and the
// others wait for it. The functions it returns may be called from any thread.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace oltaric {
struct AuthoringJob;
}

namespace discengines {

// The table the module hands out; the module and the engines are built together, so `version`
// only guards against a stale module left beside a newer program.
struct MediaFunctions {
    int version;
    // Empty when the file is a DVD-Video title of the video system, else the reason (TitleCheck.h).
    std::string (*checkDvdTitle)(const std::string& file, bool ntsc);
    // Writes the menu's one-second still video; empty on success, else the reason (MenuStill.h).
    std::string (*writeMenuStill)(const QImage& picture, bool ntsc, const std::string& path);
    // The authoring library's exported functions (Oltaric.h).
    void* (*author)(oltaric::AuthoringJob* job);
    void (*abort)();
    std::int32_t (*statusReason)(std::int32_t code, char* buffer, std::uint32_t size);
};

inline constexpr int kMediaFunctionsVersion = 1;

// The module's table, loaded on the first call; null when the module cannot be loaded, with
// the reason in the program's language in *error.
const MediaFunctions* MediaLibrary(std::string* error = nullptr);

} // namespace discengines
