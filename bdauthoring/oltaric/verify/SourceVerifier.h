// CSourceVerifier: the first section of LogFile.txt, written before anything is built: a dated
// header, the free space of the output folder's drive, and for every title what its video and
// audio inputs are as far as their first bytes tell. It counts the problems it finds; a count
// above 0 stops the job with 1999. It only reads the inputs.
//
// Threads: the job's worker thread.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oltaric {

class CSourceVerifier : public CWorker {
public:
    // The problem count; 1 also when the job has no titles (1970).
    int Verify(const AuthoringJob& job);

    // Lines describing a video input (appended to `text`); 1 for a problem. `kind` is 1 for a
    // picture, 255 for a file of no known kind, else 0.
    int DescribeVideo(std::string& text, std::span<const std::uint8_t> bytes, int& kind);
    int DescribeAudio(std::string& text, std::span<const std::uint8_t> bytes);

    static int CountPictureFiles(const std::string& folder);
    // 86 always-on menu, 87 pop-up menu, 0 otherwise (fewer names than the sequence accepts).
    static int MenuKind(const std::string& name);

    // For tests: the free space and the local time used instead of the drive's and the clock's.
    std::optional<std::uint64_t> m_FreeSpaceOverride;
    // The first problem line of the last Verify, with its title ("Title 0: ..."); empty when none.
    std::string m_FirstProblem;
    std::optional<std::int64_t> m_TimeOverride;

private:
    std::uint64_t FreeSpace(const std::string& folder) const;
};

// The step registered with the job control.
int VerifySources(const CWorker& worker, const AuthoringJob& job);

} // namespace oltaric
