// Web addresses and files opened through xdg-open, found on PATH and started without a shell.
#include "system/ShellOpen.h"

#include "system/CommandLine.h"
#include "system/Process.h"

#include <cstring>
#include <filesystem>

namespace sys {
namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i])
            return false;
    return true;
}

HRESULT RunOpener(const std::string& target) {
    std::string opener = FindProgram("xdg-open");
    if (opener.empty())
        return kNoOpener;
    pid_t pid = 0;
    HRESULT hr = StartProcess(opener, {target}, pid);
    if (SUCCEEDED(hr))
        DetachProcess(pid); // xdg-open may stay until the browser ends
    return hr;
}

} // namespace

bool IsBrowsableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    // The authority (up to the first '/', '?' or '#') must name a host.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        return true;
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

HRESULT OpenUrl(const std::string& url) {
    if (!IsBrowsableUrl(url))
        return E_INVALIDARG;
    return RunOpener(url);
}

HRESULT OpenFile(const std::string& path) {
    if (path.empty())
        return E_INVALIDARG;
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec || !std::filesystem::exists(absolute, ec))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return RunOpener(absolute.lexically_normal().string());
}

} // namespace sys

INT_PTR ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
    if (verb && *verb && std::strcmp(verb, "open") != 0)
        return SE_ERR_NOASSOC;
    if (!file || !*file || (parameters && *parameters) || (directory && *directory))
        return SE_ERR_FNF;
    std::string target(file);
    HRESULT hr;
    if (target.find("://") != std::string::npos)
        hr = sys::OpenUrl(target);
    else
        hr = sys::OpenFile(target);
    if (SUCCEEDED(hr))
        return 42;
    if (hr == sys::kNoOpener)
        return SE_ERR_NOASSOC;
    if (hr == E_ACCESSDENIED)
        return SE_ERR_ACCESSDENIED;
    return SE_ERR_FNF;
}

INT_PTR ShellExecute(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
    // Null stays null; text is converted through the path type (UTF-8 here).
    std::string narrow[4];
    const char* args[4] = {};
    LPCWSTR wide[4] = {verb, file, parameters, directory};
    for (int i = 0; i < 4; ++i) {
        if (!wide[i])
            continue;
        try {
            narrow[i] = std::filesystem::path(std::u16string(wide[i])).string();
        } catch (const std::exception&) {
            return SE_ERR_FNF;
        }
        args[i] = narrow[i].c_str();
    }
    return ShellExecute(hwnd, args[0], args[1], args[2], args[3], show);
}
