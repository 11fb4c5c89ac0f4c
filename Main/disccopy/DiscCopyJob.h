// The disc copy's worker: the VIDEO_TS and AUDIO_TS folders of a video DVD (a folder, an image or
// a drive, through platform/discfiles) copied in 1 MiB chunks into a staging folder, the VOB files
// read through the VOB reader filter, every other file read directly; a writer thread writes each
// chunk while the next is read (ChunkWriter). Every read and write is
// checked: a sector that cannot be read ends the copy with a failure, never with garbage copied.
//
// Threads: Start, Cancel and the readers run on the caller's thread; the copy runs on one worker
// thread of its own. The byte counts, the result and the flags are atomics, each written by one
// thread only; the done flag is written last (after the result and the failure reason).
#pragma once

#include "discfiles/DiscFiles.h"

#include "core/HResult.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace disccopy {

// Where a copy of a disc is staged inside the DVD target's burn folder, beside its titles.
std::string StagingFolderOf(const std::string& burnFolder);
// The video DVD target's burn folder (<per-user application data>/Castrona/Sarvodan/DVD Video
// Burning), created; empty when it cannot be made. For the headless driver, which has no target.
std::string VideoDvdBurnFolder();

// The bytes of every file below `folder` of the disc ("" for the root), sub-folders included.
std::uint64_t GetFolderSize(discfiles::IDiscFileSystem& disc, const std::string& folder);

// What the copy functions share with their caller.
struct CopyCounters {
    std::atomic<std::uint64_t> copied{0};
    std::atomic<bool> cancel{false};
};

// Copies one file of the disc to `destination` (created or truncated): through the VOB reader
// for ".vob" files, directly otherwise. S_OK also when the cancel flag cut it short (the partly
// written file stays); E_FAIL on any read or write error, with `reason` naming the file.
HRESULT CopyDiscFile(discfiles::IDiscFileSystem& disc, const std::string& source, const std::string& destination,
                     CopyCounters& counters, std::string& reason);

// Copies the folder `source` of the disc into `destination` (created, with its sub-folders);
// names are written in capitals, as a DVD-Video disc has them. S_FALSE when cancelled.
HRESULT CopyFolder(discfiles::IDiscFileSystem& disc, const std::string& source, const std::string& destination,
                   CopyCounters& counters, std::string& reason);

class CDiscCopyJob {
public:
    enum class StartResult { Started, NotVideoDisc, CannotStage };

    CDiscCopyJob() = default;
    ~CDiscCopyJob(); // cancels a running copy and waits for it
    CDiscCopyJob(const CDiscCopyJob&) = delete;
    CDiscCopyJob& operator=(const CDiscCopyJob&) = delete;

    // Opens the disc, checks its VIDEO_TS folder, makes the staging folder afresh (with VIDEO_TS
    // and AUDIO_TS) and starts the worker. Nothing starts unless the result is Started; `reason`
    // then tells why.
    StartResult Start(std::unique_ptr<discfiles::IDiscFileSystem> disc, const std::string& staging, std::string& reason);

    void Cancel() { counters_.cancel.store(true); }
    bool CancelRequested() const { return counters_.cancel.load(); }
    bool Started() const { return worker_.joinable(); }
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Waits for the worker to end.
    void Wait();

    std::uint64_t Total() const { return total_.load(); }
    std::uint64_t Copied() const { return counters_.copied.load(); }
    // After Done: S_OK, S_FALSE (cancelled) or a failure; with a failure, why.
    HRESULT Result() const { return result_.load(); }
    const std::string& Reason() const { return reason_; }
    // The source disc's volume label (known once started).
    const std::string& Label() const { return label_; }

private:
    void Run(std::unique_ptr<discfiles::IDiscFileSystem> disc, std::string staging);

    CopyCounters counters_;
    std::atomic<std::uint64_t> total_{0};
    std::atomic<HRESULT> result_{S_OK};
    std::atomic<bool> done_{true};
    std::string reason_; // written by the worker before done
    std::string label_;
    std::thread worker_;
};

} // namespace disccopy
