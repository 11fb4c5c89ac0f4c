// CTemplateCatalog: folder resolution, listing and name checks.
#include "TemplateCatalog.h"

#include "core/Text.h"
#include "system/KnownFolders.h"

#include <algorithm>
#include <filesystem>

CTemplateCatalog CTemplateCatalog::Default() {
    char docs[MAX_PATH] = {};
    char common[MAX_PATH] = {};
    SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, docs);
    SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, common);
    return CTemplateCatalog(std::string(docs) + "/Kelvory Templates",
                            std::string(common) + "/Castrona/Sarvodan/Templates");
}

std::vector<CTemplateCatalog::Entry> CTemplateCatalog::List() const {
    std::vector<Entry> out;
    auto scan = [&](const std::string& folder, const std::u16string& category) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::error_code dirEc;
            if (e.is_directory(dirEc) || e.path().extension() != kExtension)
                continue;
            std::u16string label = u"[" + category + u"] " + core::Utf8ToUtf16(e.path().stem().string());
            out.push_back({label, e.path().string()});
        }
    };
    scan(factory_, u"F\u00E1brica");
    scan(user_, u"Usuario");
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.label < b.label; });
    return out;
}

bool CTemplateCatalog::IsValidName(const std::u16string& name) {
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string::npos &&
           name.find(u"..") == std::u16string::npos && name.find(u'\0') == std::u16string::npos;
}

std::optional<std::string> CTemplateCatalog::UserTemplatePath(const std::u16string& name) const {
    if (!IsValidName(name) || user_.empty())
        return std::nullopt;
    return user_ + "/" + core::Utf16ToUtf8(name) + kExtension;
}
