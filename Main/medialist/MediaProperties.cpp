// Properties of a listed entry.
#include "medialist/MediaProperties.h"

#include "medialist/MediaCaption.h"

#include "core/Automation.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace medialist {

std::string TwoDecimals(double value) {
    if (!std::isfinite(value))
        return "0.00";
    const double rounded = std::round(std::fabs(value) * 100.0);
    if (rounded > 9e15)
        return "0.00";
    const long long cents = static_cast<long long>(rounded);
    std::string frac = std::to_string(cents % 100);
    if (frac.size() < 2)
        frac.insert(frac.begin(), '0');
    return std::string(value < 0 && cents != 0 ? "-" : "") + std::to_string(cents / 100) + "." + frac;
}

PropertyRows ReadMediaProperties(const std::string& path, bool isFolder, std::int64_t mtime,
                                 const MediaInfoFactory& factory) {
    PropertyRows rows;
    if (!isFolder)
        rows.emplace_back("Último modificado", FormatDate(mtime));
    ComPtr<IMediaInfo> info;
    if (!factory || FAILED(factory(std::addressof(info))) || !info)
        return rows;
    core::Bstr bpath = core::Bstr::FromUtf8(path);
    double duration = 0;
    VARIANT_BOOL video = 0, audio = 0;
    if (FAILED(info->Open(bpath)) || FAILED(info->GetDuration(&duration)) || FAILED(info->HasStreams(&video, &audio)))
        return rows;
    SHORT w = 0, h = 0;
    if (video && SUCCEEDED(info->GetVideoSize(&w, &h))) {
        rows.emplace_back("Contiene vídeo", "Sí");
        rows.emplace_back("Anchura de vídeo", std::to_string(w));
        rows.emplace_back("Altura de vídeo", std::to_string(h));
        rows.emplace_back("Duración en segundos", TwoDecimals(duration));
        double fps = 0;
        if (SUCCEEDED(info->GetFrameRate(&fps)))
            rows.emplace_back("Ratio de frames", TwoDecimals(fps));
    } else {
        rows.emplace_back("Contiene vídeo", "No");
    }
    LONG rate = 0;
    SHORT channels = 0, bits = 0;
    if (audio && SUCCEEDED(info->GetAudioFormat(&rate, &channels, &bits))) {
        rows.emplace_back("Contiene audio", "Sí");
        rows.emplace_back("Frecuencia de muestreo del audio", std::to_string(rate));
        rows.emplace_back("Número de canales de audio", std::to_string(channels));
        rows.emplace_back("Resolución del audio en bits", std::to_string(bits));
    } else {
        rows.emplace_back("Contiene audio", "No");
    }
    return rows;
}

} // namespace medialist
