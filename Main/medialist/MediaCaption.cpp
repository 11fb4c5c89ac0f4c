// Row captions of the media list.
#include "medialist/MediaCaption.h"

#include <cmath>
#include <ctime>

namespace medialist {

namespace {

// Decimal digits of a non-negative value, at least `width` of them (leading zeros).
std::string Digits(long long value, int width) {
    std::string out;
    if (value < 0) {
        out = "-";
        value = -value;
    }
    std::string d;
    do {
        d.insert(d.begin(), char('0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (int(d.size()) < width)
        d.insert(d.begin(), '0');
    return out + d;
}

} // namespace

std::string FormatDuration(double seconds) {
    long long whole = 0;
    // Up to roughly 68 years: beyond that the value is nonsense from a damaged file.
    if (std::isfinite(seconds) && seconds > 0 && seconds < 2147483647.0)
        whole = static_cast<long long>(seconds);
    return Digits(whole / 60, 1) + ":" + Digits(whole % 60, 2);
}

std::string FormatDate(std::int64_t unixSeconds) {
    int day = 0, month = 0, year = 0;
    if (unixSeconds != 0) {
        const std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        if (localtime_r(&t, &local)) {
            day = local.tm_mday;
            month = local.tm_mon + 1;
            year = local.tm_year + 1900;
        }
    }
    return Digits(day, 2) + "." + Digits(month, 2) + "." + Digits(year, 4);
}

std::string FolderCaption(const std::string& name) { return name + "\nCarpeta"; }

std::string ReadingCaption(const std::string& name, std::int64_t mtime) {
    return name + "\nLeyendo información del archivo...\nFecha:\t" + FormatDate(mtime);
}

std::string UnknownFormatCaption(const std::string& name, std::int64_t mtime) {
    return name + "\nFormato desconocido\nFecha:\t" + FormatDate(mtime);
}

std::string VideoCaption(const std::string& name, double seconds, int width, int height, std::int64_t mtime) {
    return name + "\nDuración:\t" + FormatDuration(seconds) + "\nResolución:\t" + Digits(width, 1) + " x " +
           Digits(height, 1) + "\nFecha:\t" + FormatDate(mtime);
}

std::string AudioCaption(const std::string& name, double seconds, long samplesPerSecond, int channels, int bits,
                         std::int64_t mtime) {
    return name + "\nDuración:\t" + FormatDuration(seconds) + "\nFormato:\t" + Digits(samplesPerSecond, 1) +
           " Hz, " + Digits(channels, 1) + " canales y " + Digits(bits, 1) + " bits\nFecha:\t" + FormatDate(mtime);
}

} // namespace medialist
