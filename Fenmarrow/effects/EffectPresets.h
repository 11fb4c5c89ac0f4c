// CEffectPresets: the presets of the effect settings dialog ("Agregar efecto") without its
// window: factory presets from the effect's IStaticFilterPreset, user presets under
// HKCU "Software\DirectShow\Presets\{CLSID}" and the last confirmed settings under
// HKCU "Software\Pellix\Fenmarrow\LastSettings\{CLSID}" value "(def)".
//
// Settings bytes: what IPersistStream saves (when the effect has it), then what IAudioEffect
// saves. Up to 256 bytes they are a REG_BINARY value; more go to a new file "<n>.pre" in the
// presets folder (created with O_EXCL), whose path is the REG_SZ value. Saving over a name
// deletes the file the old value named; removing a preset deletes its file; only files inside
// the presets folder are ever deleted. A preset or "LastSettings" value that is missing, broken
// or names an unreadable file loads nothing and the effect keeps what it has.
#pragma once

#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace fenmarrow {

inline constexpr const char* kPresetsKey = "Software\\DirectShow\\Presets\\";
inline constexpr const char* kLastSettingsKey = "Software\\Pellix\\Fenmarrow\\LastSettings\\";
inline constexpr const char* kLastSettingsName = "(def)";
inline constexpr std::size_t kInlinePresetBytes = 256;

// The folder user presets' files go to: application data "Fenmarrow/Presets" (created).
std::string PresetsFolder();

class CEffectPresets {
public:
    // `folder`: where preset files go (PresetsFolder() in the program).
    CEffectPresets(IUnknown* effect, const CLSID& clsid, std::string folder = PresetsFolder());

    // The combo box: each factory preset + " [ROM]", then each user preset + " [Usuario]".
    std::vector<std::string> ListEntries() const;
    int FactoryCount() const;
    std::vector<std::string> UserPresetNames() const;

    // A combo selection: a factory preset, else user preset (index - factory count).
    HRESULT Choose(int index);
    // Loads the value at `valueIndex` of base key + class; S_FALSE when there is nothing usable.
    HRESULT LoadSettings(const std::string& baseKey, int valueIndex);

    enum class Saved { Yes, Declined, Failed };
    // `askOverwrite` is asked (string 146) when the name exists and overwriting is not allowed.
    Saved SaveSettings(const std::string& baseKey, const std::string& name, bool overwriteAllowed,
                       const std::function<bool()>& askOverwrite);
    // Deletes the value (and its file); false when there is no such preset.
    bool RemovePreset(const std::string& name);

    // What the dialog does on opening and on OK.
    void LoadLastSettings() { LoadSettings(kLastSettingsKey, 0); }
    Saved SaveLastSettings() { return SaveSettings(kLastSettingsKey, kLastSettingsName, true, {}); }

    // The settings bytes the effect gives now, and loading such bytes back into it (S_FALSE,
    // the effect unchanged, when they are empty or refused).
    HRESULT SettingsBytes(std::vector<BYTE>& bytes) const;
    HRESULT LoadBytes(const std::vector<BYTE>& bytes);

private:
    std::string KeyPath(const std::string& baseKey) const;
    bool IsOwnFile(const std::string& path) const;
    void DeleteOwnFile(const std::string& path) const;

    ComPtr<IUnknown> effect_;
    CLSID clsid_{};
    std::string folder_;
};

} // namespace fenmarrow
