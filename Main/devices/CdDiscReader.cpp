// Reading an audio CD's table of contents and CD-Text with libcdio.
#include "devices/CdDiscReader.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>

#include <mutex>

namespace {

// libcdio's own handler ends the process on an error (a CUE sheet that is not one, say); here an
// unreadable disc is an answer, so errors are dropped and warnings too.
void QuietCdioLog(cdio_log_level_t, const char*) {}

} // namespace

std::string CdReaderDevice(const std::string& drive) {
    return drive.rfind("cue:", 0) == 0 ? drive.substr(4) : drive;
}

CdDiscContents ReadCdDisc(const std::string& drive) {
    CdDiscContents disc;
    if (drive.empty())
        return disc;
    static std::once_flag quiet;
    std::call_once(quiet, [] { cdio_log_set_handler(QuietCdioLog); });
    const bool image = drive.rfind("cue:", 0) == 0;
    const std::string device = CdReaderDevice(drive);
    CdIo_t* cdio = image ? cdio_open_cue(device.c_str()) : cdio_open(device.c_str(), DRIVER_DEVICE);
    if (!cdio)
        return disc;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK && count > 0) {
        disc.readable = true;
        for (track_t i = 0; i < count; ++i) {
            const track_t number = track_t(first + i);
            CdDiscTrack track;
            track.index = int(i);
            track.number = int(number);
            track.frames = std::int64_t(cdio_get_track_sec_count(cdio, number));
            track.audio = cdio_get_track_format(cdio, number) == TRACK_FORMAT_AUDIO;
            disc.tracks.push_back(track);
        }
        if (cdtext_t* text = cdio_get_cdtext(cdio))
            if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, 0))
                disc.title = title;
    }
    cdio_destroy(cdio);
    return disc;
}
