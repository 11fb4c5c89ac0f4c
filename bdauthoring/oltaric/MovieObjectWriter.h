// CMovieObjectWriter: lays out MovieObject.bdmv (version "0100") from the job's movie objects
// into a caller's zero-filled buffer, echoing every command to the log in hexadecimal.
//
// Threads: the job's worker thread; the movie object records are borrowed.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <span>

namespace bits {
class BitWriter;
}

namespace oltaric {

class CMovieObjectWriter : public CWorker {
public:
    const AuthoringMovieObject* m_pMovieObject[kMaxMovieObjects] = {};
    std::uint16_t m_MovieObjectCount = 0;

    // The file length (0 when it does not fit the buffer).
    std::uint32_t Write(std::span<std::uint8_t> buffer);

private:
    std::size_t WriteMovieObjects(bits::BitWriter& w);
};

} // namespace oltaric
