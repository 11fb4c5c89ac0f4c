// The burners an engine offers: the real drives libburn finds, then the emulated drives. An
// emulated drive is listed in the profile value Devices/"Emulated Drives" (one per line, "ID" or
// "ID<TAB>BYTES") or added by the program itself; "BYTES" is the free space of its medium.
//   stdio:PATH   a file (or device) libburn writes like a data disc
//   cue:PATH.cue the CD engine's image burner: PATH.bin (raw CD audio) and PATH.cue
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace discengines {

enum class DriveKind { Real, Stdio, Cue };

struct Burner {
    std::string id;
    std::string name; // begins with the identifier
    DriveKind kind = DriveKind::Real;
    std::optional<std::uint64_t> capacity; // bytes; only for emulated drives that state it
};

// The kind an identifier names.
DriveKind KindOfDrive(std::string_view id);
// Whether the text names a drive at all (a device path or an emulated drive), as opposed to an
// image file's path.
bool IsDriveIdentifier(std::string_view id);
// The part after "stdio:" or "cue:".
std::string EmulatedPath(std::string_view id);

// One emulated drive per non-empty line; a line whose size is not a number keeps no size.
std::vector<Burner> ParseEmulatedDrives(std::string_view text);

// Adds an emulated drive for this process (listed after the profile's); a second addition of the
// same identifier updates its size.
void AddEmulatedDrive(const std::string& id, std::optional<std::uint64_t> capacity);

// Real drives, then the emulated ones.
std::vector<Burner> ListBurners();
// The emulated drives only (no scan of the system's drives).
std::vector<Burner> ListEmulatedBurners();
// The entry for an identifier: listed, or an emulated one not listed (without a size), or a
// real drive given by its path.
Burner DescribeDrive(const std::string& id);

} // namespace discengines
