// Texts of the audio CD devices.
#include "devices/AudioCdText.h"

#include "engine/StringTable.h"

#include <charconv>
#include <cstdio>

std::string CdPlayTime(std::int64_t bytes) {
    const std::int64_t seconds = bytes < 0 ? 0 : bytes / kCdBytesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2d", int(seconds / 60), int(seconds % 60));
    return text;
}

int CdFillGaugePosition(std::int64_t bytes) { return int(bytes * 1000 / kCdGaugeCapacity); }

std::string CdTrackText(int number, std::int64_t frames) {
    const std::int64_t seconds = frames / 75;
    char text[64];
    std::snprintf(text, sizeof text, "Pista %d\nDuración:\t%.2d:%.2d", number, int(seconds / 60), int(seconds % 60));
    return text;
}

std::string CdTaskName(int number) { return "CD de audio - Pista " + std::to_string(number); }

std::string CdDriveText(const std::string& id, bool readable, const std::string& title) {
    if (!readable)
        return id + " (no hay disco)";
    return id + " (" + (title.empty() ? LoadStringText(229) : title) + ")";
}

std::string IsoBurntText() { return "La imagen ISO se ha grabado correctamente en el disco."; }

std::string CdTrackSourcePath(const std::string& drive, int index) { return drive + "#" + std::to_string(index); }

bool ParseCdTrackSourcePath(const std::string& path, std::string& drive, int& index) {
    const std::size_t mark = path.rfind('#');
    if (mark == std::string::npos || mark + 1 >= path.size())
        return false;
    const char* first = path.data() + mark + 1;
    const char* last = path.data() + path.size();
    auto [ptr, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || ptr != last || index < 0 || index > 98)
        return false;
    drive = path.substr(0, mark);
    return true;
}
