// Listing, choosing and describing the import filters.
#include "ImportFilterList.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "core/Text.h"
#include "registry/Registry.h"

namespace fenmarrow {
namespace {

constexpr DWORD kLongestName = 16384; // the registry's own limit for value names, with terminator
constexpr DWORD kLongestClassText = 256;

std::vector<std::string> SplitPatterns(const std::string& list) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t semi = list.find(';', at);
        std::string part = list.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
        if (!part.empty())
            out.push_back(part);
        if (semi == std::string::npos)
            break;
        at = semi + 1;
    }
    return out;
}

// Every listed filter that can be created, in list order.
std::vector<ComPtr<IAudioImportFilter>> CreateListedFilters() {
    std::vector<ComPtr<IAudioImportFilter>> filters;
    for (const CLSID& clsid : ListImportFilterClasses()) {
        ComPtr<IAudioImportFilter> filter;
        if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IAudioImportFilter, filter.GetVoidAddress())) &&
            filter)
            filters.push_back(std::move(filter));
    }
    return filters;
}

} // namespace

std::vector<CLSID> ListImportFilterClasses() {
    std::vector<CLSID> classes;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return classes;
    std::vector<char> name(kLongestName);
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kLongestName, type = 0, size = 0;
        const LONG r = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (r == ERROR_NO_MORE_ITEMS || (r != ERROR_SUCCESS && r != ERROR_MORE_DATA))
            break;
        if (r != ERROR_SUCCESS || type != REG_SZ || size == 0 || size > kLongestClassText)
            continue;
        std::string text(size, '\0');
        DWORD got = size;
        if (RegQueryValueExA(key, name.data(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        text.resize(std::min<std::size_t>(got, text.size()));
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        // Only a braced class identifier is taken; any other text is no filter.
        if (text.size() != 38 || text.front() != '{' || text.back() != '}')
            continue;
        if (std::optional<GUID> clsid = core::GuidFromString(text))
            classes.push_back(*clsid);
    }
    RegCloseKey(key);
    return classes;
}

ComPtr<IAudioImportFilter> FindImportFilter(const std::string& path) {
    ComPtr<IAudioImportFilter> best;
    int bestPriority = -1;
    core::Bstr bstr = core::Bstr::FromUtf8(path);
    for (ComPtr<IAudioImportFilter>& filter : CreateListedFilters()) {
        short priority = -1;
        if (filter->TestFile(bstr) != S_OK || FAILED(filter->GetPriority(&priority)))
            continue;
        if (priority > bestPriority) {
            bestPriority = priority;
            best = filter;
        }
    }
    return best;
}

std::vector<FileFilterEntry> AudioImportFilterEntries() {
    std::vector<FileFilterEntry> described;
    std::string patterns;
    for (ComPtr<IAudioImportFilter>& filter : CreateListedFilters()) {
        core::Bstr description, extensions;
        if (FAILED(filter->GetFilterInfo(&description, &extensions)))
            continue;
        const std::string ext = extensions.ToUtf8();
        described.emplace_back(description.ToUtf8(), ext);
        for (const std::string& p : SplitPatterns(ext))
            patterns += (patterns.empty() ? "" : ";") + p;
    }
    std::vector<FileFilterEntry> entries;
    entries.emplace_back("Todos los archivos conocidos (" + patterns + ")", patterns);
    entries.insert(entries.end(), described.begin(), described.end());
    entries.emplace_back("Todos los archivos (*.*)", "*.*");
    return entries;
}

std::string JoinFilterText(const std::vector<FileFilterEntry>& entries) {
    std::string text;
    for (const auto& [display, pattern] : entries)
        text += display + "|" + pattern + "|";
    return text;
}

std::string BuildAudioImportFilter() {
    return JoinFilterText(AudioImportFilterEntries());
}

std::vector<FileFilterEntry> VideoImportFilterEntries() {
    const std::string known = "*.wmv;*.mpg;*.mpeg;*.mpv;*.mp4;*.m4v;*.flv;*.avi;*.qt;*.mov;*.jpg;*.bmp";
    return {
        {"Todos los archivos conocidos (" + known + ")", known},
        {"Archivos de Windows Media Video (*.wmv)", "*.wmv"},
        {"Archivos de vídeo MPEG (*.mpeg;*.mpg;*.mpv)", "*.mpeg;*.mpg;*.mpv"},
        {"Archivo de vídeo y audio entrelazado (*.avi)", "*.avi"},
        {"Archivos de vídeo MPEG-4 (*.mp4;*.m4v)", "*.mp4;*.m4v"},
        {"Archivos de vídeo de Flash (*.flv;*.f4v)", "*.flv;*.f4v"},
        {"Película de Apple Quicktime (*.qt;*.mov)", "*.qt;*.mov"},
        {"Imagen JPEG (*.jpg)", "*.jpg"},
        {"Imagen de mapa de bits (*.bmp)", "*.bmp"},
        {"Todos los archivos (*.*)", "*.*"},
    };
}

bool HasAudioExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string ext = "*" + core::AsciiLower(path.substr(dot));
    for (ComPtr<IAudioImportFilter>& filter : CreateListedFilters()) {
        core::Bstr description, extensions;
        if (FAILED(filter->GetFilterInfo(&description, &extensions)))
            continue;
        for (const std::string& p : SplitPatterns(core::AsciiLower(extensions.ToUtf8())))
            if (p == ext)
                return true;
    }
    return false;
}

} // namespace fenmarrow
