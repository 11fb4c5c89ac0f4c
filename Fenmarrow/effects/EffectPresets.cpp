// User presets and last settings in the registry, with their files in the presets folder.
#include "EffectPresets.h"

#include "common/RegistryUtf8.h"
#include "com/Persist.h"
#include "core/Guid.h"
#include "core/MemoryStream.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "system/KnownFolders.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

namespace fenmarrow {
namespace {

constexpr std::uintmax_t kMaxPresetFile = 1 << 20;

ComPtr<IStream> StreamOver(std::shared_ptr<core::CMemoryStream::Buffer> buffer) {
    return core::MakeCom<core::CMemoryStream>(std::move(buffer), 0);
}

bool WriteNewFile(const std::string& path, const std::vector<BYTE>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += std::size_t(n);
    }
    const bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string PresetsFolder() {
    char base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, base)))
        return {};
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(base) / "Fenmarrow" / "Presets";
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

CEffectPresets::CEffectPresets(IUnknown* effect, const CLSID& clsid, std::string folder)
    : effect_(effect), clsid_(clsid), folder_(std::move(folder)) {}

std::string CEffectPresets::KeyPath(const std::string& baseKey) const {
    return baseKey + core::GuidToString(clsid_);
}

int CEffectPresets::FactoryCount() const {
    long count = 0;
    auto presets = ComPtr<IUnknown>(effect_).As<IStaticFilterPreset>();
    if (!presets || FAILED(presets->GetPresetCount(&count)) || count < 0)
        return 0;
    return int(count);
}

std::vector<std::string> CEffectPresets::UserPresetNames() const {
    std::vector<std::string> names;
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, KeyPath(kPresetsKey).c_str(), true) == ERROR_SUCCESS)
        key.EnumValueNames(names);
    return names;
}

std::vector<std::string> CEffectPresets::ListEntries() const {
    std::vector<std::string> entries;
    auto presets = ComPtr<IUnknown>(effect_).As<IStaticFilterPreset>();
    const int factory = FactoryCount();
    for (int i = 0; i < factory; ++i) {
        WCHAR name[100] = {};
        if (FAILED(presets->GetPresetName(i, name, 100)))
            name[0] = 0;
        entries.push_back(core::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(name))) + " [ROM]");
    }
    for (const std::string& name : UserPresetNames())
        entries.push_back(name + " [Usuario]");
    return entries;
}

HRESULT CEffectPresets::Choose(int index) {
    if (index < 0)
        return S_FALSE;
    const int factory = FactoryCount();
    if (index < factory)
        return ComPtr<IUnknown>(effect_).As<IStaticFilterPreset>()->LoadPreset(index);
    return LoadSettings(kPresetsKey, index - factory);
}

HRESULT CEffectPresets::LoadSettings(const std::string& baseKey, int valueIndex) {
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, KeyPath(baseKey).c_str(), true) != ERROR_SUCCESS)
        return S_FALSE;
    std::vector<std::string> names;
    key.EnumValueNames(names);
    if (valueIndex < 0 || std::size_t(valueIndex) >= names.size())
        return S_FALSE;
    const std::string& name = names[std::size_t(valueIndex)];
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    ComPtr<IStream> stream = StreamOver(buffer);
    const DWORD type = key.GetValueType(name.c_str());
    if (type == REG_SZ) {
        const std::string path = key.ReadString(name.c_str(), "");
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || ec || size > kMaxPresetFile || !in)
            return S_FALSE; // a missing or odd file: nothing is loaded
        buffer->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (type == REG_BINARY) {
        if (key.ReadBinaryToStream(name.c_str(), stream.Get()) != ERROR_SUCCESS)
            return S_FALSE;
    } else {
        return S_FALSE;
    }
    std::vector<BYTE> bytes;
    {
        std::lock_guard lock(buffer->lock);
        bytes.swap(buffer->bytes);
    }
    return LoadBytes(bytes);
}

HRESULT CEffectPresets::LoadBytes(const std::vector<BYTE>& bytes) {
    if (bytes.empty())
        return S_FALSE;
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    buffer->bytes = bytes;
    ComPtr<IStream> stream = StreamOver(buffer);
    // The effects refuse a broken block without changing, so a bad value leaves them as they were.
    HRESULT hr = S_OK;
    if (auto persist = ComPtr<IUnknown>(effect_).As<IPersistStream>())
        hr = persist->Load(stream.Get());
    if (SUCCEEDED(hr))
        if (auto effect = ComPtr<IUnknown>(effect_).As<IAudioEffect>())
            hr = effect->Load(stream.Get());
    return FAILED(hr) ? S_FALSE : S_OK;
}

HRESULT CEffectPresets::SettingsBytes(std::vector<BYTE>& bytes) const {
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    ComPtr<IStream> stream = StreamOver(buffer);
    if (auto persist = ComPtr<IUnknown>(effect_).As<IPersistStream>())
        if (HRESULT hr = persist->Save(stream.Get(), TRUE); FAILED(hr))
            return hr;
    if (auto effect = ComPtr<IUnknown>(effect_).As<IAudioEffect>())
        if (HRESULT hr = effect->Save(stream.Get()); FAILED(hr))
            return hr;
    std::lock_guard lock(buffer->lock);
    bytes = buffer->bytes;
    return S_OK;
}

bool CEffectPresets::IsOwnFile(const std::string& path) const {
    if (folder_.empty() || path.empty())
        return false;
    std::error_code ec;
    const auto folder = std::filesystem::weakly_canonical(folder_, ec);
    const auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec || file.parent_path() != folder || file.extension() != ".pre")
        return false;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec));
}

void CEffectPresets::DeleteOwnFile(const std::string& path) const {
    if (IsOwnFile(path))
        ::unlink(path.c_str());
}

CEffectPresets::Saved CEffectPresets::SaveSettings(const std::string& baseKey, const std::string& name,
                                                   bool overwriteAllowed, const std::function<bool()>& askOverwrite) {
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, KeyPath(baseKey).c_str(), false) != ERROR_SUCCESS)
        return Saved::Failed;
    const bool exists = key.ValueExists(name.c_str());
    if (exists && !overwriteAllowed && !(askOverwrite && askOverwrite()))
        return Saved::Declined;
    std::string oldFile;
    if (exists && key.GetValueType(name.c_str()) == REG_SZ)
        oldFile = key.ReadString(name.c_str(), "");
    std::vector<BYTE> bytes;
    if (FAILED(SettingsBytes(bytes)))
        return Saved::Failed;
    if (bytes.size() <= kInlinePresetBytes) {
        if (key.WriteBinary(name.c_str(), bytes.data(), DWORD(bytes.size())) != ERROR_SUCCESS)
            return Saved::Failed;
    } else {
        if (folder_.empty())
            return Saved::Failed;
        std::mt19937 random(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::string path;
        for (int attempt = 0;; ++attempt) {
            if (attempt == 1000)
                return Saved::Failed;
            path = folder_ + "/" + std::to_string(random() % 1000000000u) + ".pre";
            if (WriteNewFile(path, bytes))
                break;
            if (errno != EEXIST)
                return Saved::Failed;
        }
        if (key.WriteString(name.c_str(), path) != ERROR_SUCCESS) {
            ::unlink(path.c_str());
            return Saved::Failed;
        }
    }
    DeleteOwnFile(oldFile);
    return Saved::Yes;
}

bool CEffectPresets::RemovePreset(const std::string& name) {
    CRegistry key;
    if (name.empty() || key.Open(HKEY_CURRENT_USER, KeyPath(kPresetsKey).c_str(), false) != ERROR_SUCCESS ||
        !key.ValueExists(name.c_str()))
        return false;
    if (key.GetValueType(name.c_str()) == REG_SZ)
        DeleteOwnFile(key.ReadString(name.c_str(), ""));
    return key.DeleteValue(name.c_str()) == ERROR_SUCCESS;
}

} // namespace fenmarrow
