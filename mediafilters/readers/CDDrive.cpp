// CCDDrive over libcdio: devices through the system's driver, CUE sheets through the BIN/CUE one.
#include "CDDrive.h"

#include "core/Text.h"
#include "discfiles/OpticalDrives.h"

#include <cdio/cdio.h>
#include <cdio/mmc_ll_cmds.h>

#include <algorithm>
#include <cctype>

namespace readers {

namespace {
bool EndsWithNoCase(const std::string& s, const char* tail) {
    std::string t(tail);
    if (s.size() < t.size())
        return false;
    return std::equal(t.begin(), t.end(), s.end() - std::ptrdiff_t(t.size()),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}
} // namespace

CCDDrive::CCDDrive(char16_t letter) {
    if (letter)
        Open(letter);
}

CCDDrive::~CCDDrive() { Close(); }

std::string CCDDrive::DeviceForDriveText(const std::u16string& text) {
    bool letterOnly = !text.empty() && text[0] < 128 && std::isalpha(int(text[0])) &&
                      (text.size() == 1 || (text.size() <= 3 && text[1] == u':'));
    if (!letterOnly)
        return core::Utf16ToUtf8(text);
    int index = std::toupper(int(text[0])) - 'D';
    if (index < 0)
        return {};
    auto drives = discfiles::CreateSystemDriveList()->Scan();
    return std::size_t(index) < drives.size() ? drives[std::size_t(index)].id : std::string();
}

bool CCDDrive::Open(char16_t letter) { return Open(DeviceForDriveText(std::u16string(1, letter) + u":")); }

bool CCDDrive::Open(const std::string& device) {
    Close();
    if (device.empty())
        return false;
    image_ = EndsWithNoCase(device, ".cue");
    cdio_ = cdio_open(device.c_str(), image_ ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (!cdio_)
        return false;
    std::vector<std::uint8_t> toc;
    if (!PreventRemoval() || !ReadToc(toc) || !ParseCDToc(toc.data(), toc.size(), tracks_) || tracks_.empty()) {
        Close();
        return false;
    }
    return true;
}

bool CCDDrive::ReadToc(std::vector<std::uint8_t>& toc) {
    track_t first = cdio_get_first_track_num(cdio_), last = cdio_get_last_track_num(cdio_);
    if (first == CDIO_INVALID_TRACK || last == CDIO_INVALID_TRACK)
        return false;
    int entries = int(last) - int(first) + 2;
    if (entries < 2 || entries > 100)
        return false;
    toc.assign(kCDTocBytes, 0);
    toc[0] = std::uint8_t((2 + entries * 8) >> 8);
    toc[1] = std::uint8_t(2 + entries * 8);
    toc[2] = std::uint8_t(first);
    toc[3] = std::uint8_t(last);
    for (int k = 0; k < entries; ++k) {
        track_t t = k + 1 < entries ? track_t(first + k) : track_t(CDIO_CDROM_LEADOUT_TRACK);
        lba_t lba = cdio_get_track_lba(cdio_, t);
        if (lba == CDIO_INVALID_LBA)
            return false;
        std::uint8_t* e = &toc[std::size_t(4 + k * 8)];
        e[2] = std::uint8_t(t);
        // Addresses beyond 99:59:74 do not fit: keep 100 minutes so the parser refuses them.
        e[5] = std::uint8_t(std::min<lba_t>(lba / 4500, 100));
        e[6] = std::uint8_t(lba / 75 % 60);
        e[7] = std::uint8_t(lba % 75);
    }
    return true;
}

void CCDDrive::Close() {
    if (cdio_) {
        AllowRemoval();
        cdio_destroy(cdio_);
        cdio_ = nullptr;
    }
    tracks_.clear();
}

bool CCDDrive::SetRemovalLock(bool prevent) {
    if (!cdio_)
        return false;
    if (image_)
        return true;
    return mmc_prevent_allow_medium_removal(cdio_, false, prevent, 0) == DRIVER_OP_SUCCESS;
}

bool CCDDrive::PreventRemoval() { return SetRemovalLock(true); }
bool CCDDrive::AllowRemoval() { return SetRemovalLock(false); }

bool CCDDrive::ReadRawSectors(unsigned track, std::int32_t first, void* buffer, std::int32_t count) {
    if (!cdio_ || track >= tracks_.size() || first < 0 || count <= 0)
        return false;
    // Nothing past the track's end: the sectors there belong to the next track or the lead-out.
    const CDTrackEntry& entry = tracks_[track];
    if (first > entry.length || count > entry.length - first)
        return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int32_t step = image_ ? count : kSectorsPerCommand;
    for (std::int32_t done = 0; done < count;) {
        const std::int32_t n = std::min(step, count - done);
        const lsn_t lsn = entry.start + first + done;
        if (cdio_read_audio_sectors(cdio_, out + std::size_t(done) * kCDFrameBytes, lsn, std::uint32_t(n)) !=
            DRIVER_OP_SUCCESS)
            return false;
        done += n;
    }
    // The image driver answers success once any sector came, so a file that ends inside the run
    // would leave its tail unread: the last sector must be readable on its own.
    if (image_ && count > 1) {
        std::uint8_t last[kCDFrameBytes];
        if (cdio_read_audio_sectors(cdio_, last, entry.start + first + count - 1, 1) != DRIVER_OP_SUCCESS)
            return false;
    }
    return true;
}

std::int64_t CCDDrive::GetTrackBytes(unsigned track) const {
    if (!cdio_ || track >= tracks_.size())
        return -1;
    return std::int64_t(tracks_[track].length) * kCDFrameBytes;
}

} // namespace readers
