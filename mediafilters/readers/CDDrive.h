// CCDDrive: one CD drive opened for reading audio: its tray locked while open, its table of
// contents as a track table, and raw 2,352-byte audio sectors. Backed by libcdio, so a drive is a
// device path ("/dev/sr0"), a drive letter naming the n-th optical drive ("D:" the first), or a
// CUE sheet of a BIN/CUE image, which reads like a disc without a tray.
// Threads: one thread uses a drive at a time (a filter's streaming thread, or the program's).
// Ownership: the drive owns its libcdio handle.
#pragma once

#include "CDToc.h"

#include <string>
#include <vector>

typedef struct _CdIo CdIo_t;

namespace readers {

class CCDDrive {
public:
    // With a letter (0 for none), Open(letter).
    explicit CCDDrive(char16_t letter = 0);
    ~CCDDrive();
    CCDDrive(const CCDDrive&) = delete;
    CCDDrive& operator=(const CCDDrive&) = delete;

    // Closes what is open, opens the drive, locks its tray and reads the track table; true when
    // at least one track was found (else nothing stays open).
    bool Open(char16_t letter);
    bool Open(const std::string& device);
    void Close();
    bool IsOpen() const { return cdio_ != nullptr; }
    bool PreventRemoval();
    bool AllowRemoval();
    // count sectors from the track's start + first into buffer (count x 2,352 bytes); false when
    // any of them could not be read whole (a drive gets at most kSectorsPerCommand per command; a
    // read of an image that ends early is not taken for a whole one).
    bool ReadRawSectors(unsigned track, std::int32_t first, void* buffer, std::int32_t count);
    // Sectors one raw-read command of a drive asks for (about 60 KiB, what drives take at once).
    static constexpr std::int32_t kSectorsPerCommand = 26;
    // The track's length x 2,352; -1 without a drive or for an index beyond the table.
    std::int64_t GetTrackBytes(unsigned track) const;
    const std::vector<CDTrackEntry>& Tracks() const { return tracks_; }

    // The device a drive text names: "D:" (or "d") gives the first optical drive, "E:" the
    // second ...; any longer text is taken as the device or CUE sheet itself.
    static std::string DeviceForDriveText(const std::u16string& text);

private:
    bool SetRemovalLock(bool prevent);
    // The read-TOC answer built from what libcdio read of the disc.
    bool ReadToc(std::vector<std::uint8_t>& toc);

    CdIo_t* cdio_ = nullptr;
    bool image_ = false; // an image has no tray to lock
    std::vector<CDTrackEntry> tracks_;
};

} // namespace readers
