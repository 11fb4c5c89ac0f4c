// What an audio CD holds, read through libcdio: its tracks with their disc numbers, lengths and
// whether they are audio (data tracks of a mixed CD have control bit 0x04 and are not audio),
// and the CD-Text title. A drive is a device path or "cue:PATH.cue" (a BIN/CUE image).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CdDiscTrack {
    int index = 0;           // 0-based position on the disc (the disc number minus the first one)
    int number = 0;          // the disc's own track number
    std::int64_t frames = 0; // 1/75 s each
    bool audio = true;
};

struct CdDiscContents {
    bool readable = false;
    std::string title; // CD-Text, may be empty
    std::vector<CdDiscTrack> tracks;
};

// The device or image file the CD reader is handed for a drive identifier.
std::string CdReaderDevice(const std::string& drive);

CdDiscContents ReadCdDisc(const std::string& drive);
