// Paper presets in the registry.
#include "PaperPresets.h"

#include "common/Registry.h"

#include <QString>

namespace kelvory {

std::vector<std::u16string> CPaperPresets::UserNames() {
    std::vector<std::u16string> names;
    CRegistry reg;
    if (reg.Open(kKey, true) == ERROR_SUCCESS)
        reg.EnumAllValueNames(names);
    return names;
}

CPaperPresets::LoadResult CPaperPresets::Load(const std::u16string& name, CPaperSettings& out, DWORD* sizeOut) {
    CRegistry reg;
    if (reg.Open(kKey, true) != ERROR_SUCCESS)
        return LoadResult::Missing;
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExW(reg.Key(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return LoadResult::Missing;
    if (sizeOut)
        *sizeOut = size;
    if (size != CPaperSettings::kBytes)
        return LoadResult::WrongSize;
    std::uint8_t bytes[CPaperSettings::kBytes];
    DWORD got = sizeof bytes;
    if (RegQueryValueExW(reg.Key(), name.c_str(), nullptr, &type, bytes, &got) != ERROR_SUCCESS)
        return LoadResult::Missing;
    auto record = CPaperSettings::FromBytes(bytes, got);
    if (!record)
        return LoadResult::WrongSize;
    out = *record;
    return LoadResult::Loaded;
}

LONG CPaperPresets::Save(const std::u16string& name, const CPaperSettings& settings) {
    CRegistry reg;
    if (LONG rc = reg.Open(kKey, false); rc != ERROR_SUCCESS)
        return rc;
    const auto bytes = settings.ToBytes();
    return reg.WriteBinary(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
}

LONG CPaperPresets::Delete(const std::u16string& name) {
    CRegistry reg;
    if (LONG rc = reg.Open(kKey, false); rc != ERROR_SUCCESS)
        return rc;
    return reg.DeleteValue(name.c_str());
}

bool CPaperPresets::Find(const std::u16string& name, CPaperSettings& out, std::string& error) {
    for (const FactoryPreset& f : FactoryPresets()) {
        if (f.name == name) {
            out = f.settings;
            return true;
        }
    }
    DWORD size = 0;
    const QString q = QString::fromStdU16String(name);
    switch (Load(name, out, &size)) {
    case LoadResult::Loaded: return true;
    case LoadResult::WrongSize:
        error = QStringLiteral("El elemento predefinido \"%1\" está dañado: tiene %2 bytes en lugar de 44.")
                    .arg(q)
                    .arg(size)
                    .toStdString();
        return false;
    case LoadResult::Missing: break;
    }
    error = QStringLiteral("No existe el elemento predefinido \"%1\".").arg(q).toStdString();
    return false;
}

} // namespace kelvory
