// Output file names.
#include "engine/OutputName.h"

#include <filesystem>
#include <system_error>

std::string TaskNameFromPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string MakeSafeFileName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            continue;
        out += (c == '/' || c == '\\') ? '_' : char(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    std::size_t lead = 0;
    while (lead < out.size() && out[lead] == ' ')
        ++lead;
    out.erase(0, lead);
    if (out.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.erase(cut);
    }
    if (out.empty() || out == "." || out == "..")
        out = "sin nombre";
    return out;
}

std::string MakeOutputFileName(const std::string& folder, const std::string& extension,
                               const std::string& name, const OutputFilesFor& filesFor) {
    auto taken = [](const std::string& f) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(f, ec));
    };
    auto isFree = [&](const std::string& candidate) {
        if (!filesFor)
            return !taken(candidate);
        for (const auto& f : filesFor(candidate))
            if (taken(f))
                return false;
        return true;
    };
    std::string candidate = folder + "/" + name + "." + extension;
    for (int n = 2; !isFree(candidate); ++n)
        candidate = folder + "/" + name + " (" + std::to_string(n) + ")." + extension;
    return candidate;
}
