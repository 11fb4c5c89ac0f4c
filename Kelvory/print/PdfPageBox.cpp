// Exact page boxes in a PDF written by Qt.
#include "PdfPageBox.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kelvory {

namespace {

std::string Box(double w, double h) {
    char text[96];
    std::snprintf(text, sizeof text, "/MediaBox [0 0 %f %f]", w, h);
    return text;
}

} // namespace

bool RestoreExactPageBox(const std::string& path, QSizeF exact) {
    if (exact.width() <= 0 || exact.height() <= 0)
        return true;
    const std::string rounded = Box(std::round(exact.width()), std::round(exact.height()));
    const std::string wanted = Box(exact.width(), exact.height());
    if (rounded.size() != wanted.size() || rounded == wanted)
        return true;
    std::string data;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        data.assign(std::istreambuf_iterator<char>(in), {});
        if (in.bad())
            return false;
    }
    bool changed = false;
    for (std::size_t at = data.find(rounded); at != std::string::npos; at = data.find(rounded, at + wanted.size())) {
        data.replace(at, rounded.size(), wanted);
        changed = true;
    }
    if (!changed)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

} // namespace kelvory
