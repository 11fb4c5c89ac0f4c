// The engines' burner list.
#include "DriveCatalog.h"

#include "LibBurnDrive.h"

#include "registry/Registry.h"

#include <charconv>
#include <mutex>

namespace discengines {
namespace {

std::mutex& ExtraLock() {
    static std::mutex lock;
    return lock;
}
std::vector<Burner>& Extra() {
    static std::vector<Burner> extra;
    return extra;
}

std::string ProfileEmulatedDrives() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Castrona\\Sarvodan\\Devices", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD size = 0;
    std::string value;
    if (RegQueryValueExA(key, "Emulated Drives", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_MULTI_SZ || type == REG_SZ) && size > 0) {
        value.resize(size);
        if (RegQueryValueExA(key, "Emulated Drives", nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                             &size) != ERROR_SUCCESS)
            value.clear();
        value.resize(std::min<std::size_t>(size, value.size()));
    }
    RegCloseKey(key);
    for (char& c : value)
        if (c == '\0')
            c = '\n';
    return value;
}

std::string EmulatedName(const std::string& id) { return id + " (unidad emulada)"; }

} // namespace

DriveKind KindOfDrive(std::string_view id) {
    if (id.rfind("stdio:", 0) == 0)
        return DriveKind::Stdio;
    if (id.rfind("cue:", 0) == 0)
        return DriveKind::Cue;
    return DriveKind::Real;
}

bool IsDriveIdentifier(std::string_view id) {
    return KindOfDrive(id) != DriveKind::Real || id.rfind("/dev/", 0) == 0;
}

std::string EmulatedPath(std::string_view id) {
    switch (KindOfDrive(id)) {
    case DriveKind::Stdio:
        return std::string(id.substr(6));
    case DriveKind::Cue:
        return std::string(id.substr(4));
    default:
        return std::string(id);
    }
}

std::vector<Burner> ParseEmulatedDrives(std::string_view text) {
    std::vector<Burner> drives;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        Burner drive;
        const std::size_t tab = line.find('\t');
        drive.id = std::string(line.substr(0, tab));
        if (tab != std::string_view::npos) {
            const std::string_view bytes = line.substr(tab + 1);
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
            if (ec == std::errc() && ptr == bytes.data() + bytes.size())
                drive.capacity = value;
        }
        drive.kind = KindOfDrive(drive.id);
        if (drive.kind == DriveKind::Real || EmulatedPath(drive.id).empty())
            continue; // only emulated drives are listed this way
        drive.name = EmulatedName(drive.id);
        drives.push_back(std::move(drive));
    }
    return drives;
}

void AddEmulatedDrive(const std::string& id, std::optional<std::uint64_t> capacity) {
    std::lock_guard<std::mutex> guard(ExtraLock());
    for (Burner& drive : Extra())
        if (drive.id == id) {
            drive.capacity = capacity;
            return;
        }
    Extra().push_back({id, EmulatedName(id), KindOfDrive(id), capacity});
}

namespace {

// The given drives, then the emulated ones (an emulated entry replaces a drive of its identifier).
std::vector<Burner> WithEmulatedDrives(std::vector<Burner> burners) {
    auto add = [&](Burner drive) {
        for (Burner& known : burners)
            if (known.id == drive.id) {
                known = std::move(drive);
                return;
            }
        burners.push_back(std::move(drive));
    };
    for (Burner& drive : ParseEmulatedDrives(ProfileEmulatedDrives()))
        add(std::move(drive));
    std::lock_guard<std::mutex> guard(ExtraLock());
    for (const Burner& drive : Extra())
        add(drive);
    return burners;
}

} // namespace

std::vector<Burner> ListBurners() { return WithEmulatedDrives(ScanRealDrives()); }

std::vector<Burner> ListEmulatedBurners() { return WithEmulatedDrives({}); }

Burner DescribeDrive(const std::string& id) {
    // An emulated drive is described without asking the system's drives.
    const DriveKind kind = KindOfDrive(id);
    for (Burner& drive : kind == DriveKind::Real ? ListBurners() : ListEmulatedBurners())
        if (drive.id == id)
            return drive;
    Burner drive{id, id, kind, std::nullopt};
    if (drive.kind != DriveKind::Real)
        drive.name = EmulatedName(id);
    return drive;
}

} // namespace discengines
