// CPlayListWriter: lays out one movie playlist file (.mpls, "MPLS" "0100") from a playlist
// record and its chapter marks into a caller's zero-filled buffer and returns its length. The
// play items and sub paths take their IN/OUT times and streams from the clips' information
// files, read back from "<folder>/BDMV/CLIPINF".
//
// A play item or sub path whose clip information cannot be read is a failure (4903, length 0):
// the file is never written with counts that disagree with the entries in it.
//
// Threads: the job's worker thread; the record and the marks are borrowed from the caller.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "PlayListMarkList.h"
#include "Worker.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bits {
class BitWriter;
}

namespace oltaric {

constexpr std::int32_t kClipInfoNotFound = 4903;

class CPlayListWriter : public CWorker {
public:
    const AuthoringPlayList* m_pPlayList = nullptr;
    const PlayListMarkList* m_pMarks = nullptr;

    // The file length; 0 when a clip information file is missing (4903 posted), the record is
    // missing, or the file does not fit the buffer.
    std::uint32_t Write(std::span<std::uint8_t> buffer, const std::string& outputFolder);

    // The 8-byte UO mask table of 28 flag bytes (a flag counts when non-zero).
    static void WriteUoMask(bits::BitWriter& w, const std::uint8_t* flags);

private:
    struct SubPathState {
        ClipInfoRecord clip{};
        std::uint32_t inTime = 0, outTime = 0;
    };

    void WriteAppInfo(bits::BitWriter& w);
    bool WritePlayList(bits::BitWriter& w);
    bool WritePlayItem(bits::BitWriter& w, int item);
    void WriteStnTable(bits::BitWriter& w, const ClipInfoRecord& clip);
    void WriteStreamEntry(bits::BitWriter& w, const ClipStreamSlot& s);
    void WriteStreamAttributes(bits::BitWriter& w, const ClipStreamSlot& s);
    void WriteSubPath(bits::BitWriter& w, int j);
    void WritePlayListMarks(bits::BitWriter& w);

    std::string folder_;
    std::vector<SubPathState> subPaths_;
};

} // namespace oltaric
