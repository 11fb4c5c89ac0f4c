// Burn folders and folder sizes of the disc targets.
#include "devices/DiscHelpers.h"

#include "system/KnownFolders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

std::string MakeBurnFolder(const std::string& name) {
    std::string appData;
    if (FAILED(sys::GetKnownFolder(CSIDL_APPDATA, appData)) || appData.empty())
        return {};
    const fs::path folder = fs::path(appData) / "Castrona" / "Sarvodan" / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

std::int64_t GetFilesSize(const std::string& folder, const std::string& extension) {
    std::string wanted = "." + extension;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::int64_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::error_code e;
        if (ext != wanted || !entry.is_regular_file(e))
            continue;
        const auto size = entry.file_size(e);
        if (!e)
            total += std::int64_t(size);
    }
    return total;
}

void DeleteFilesInFolder(const std::string& folder) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        if (!entry.is_directory(e))
            fs::remove(entry.path(), e);
    }
}
