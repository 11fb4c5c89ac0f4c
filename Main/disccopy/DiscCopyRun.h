// The disc copy from start to end, without windows: the copy job (the first half of the progress
// bar), then the target drive's eject and the question for a blank disc (skipped for a drive
// without a tray), then the DVD engine's BurnFolder of the staging folder's VIDEO_TS and AUDIO_TS
// (the second half), the staging folder removed after a successful burn. The copy dialog and
// disc-burn step it every 100 ms.
#pragma once

#include "DiscCopyJob.h"
#include "DriveControl.h"

#include "IDiscEngines.h"
#include "core/ComPtr.h"

#include <functional>
#include <string>

namespace disccopy {

// Messages of the copy.
std::string ReadErrorText();      // 302
std::string NotVideoDiscText();   // 305
std::string InsertBlankDiscText(); // 286

class CDiscCopyRun {
public:
    enum class State { Ready, Copying, Burning, Ended };

    struct Hooks {
        // Message 286 with OK and Cancel: true for OK.
        std::function<bool(const std::string&)> askBlankDisc;
        // A failure: messages 302 and 305 (with the reason on a line of its own) or the engine's.
        std::function<void(const std::string&)> showError;
    };

    CDiscCopyRun(IDiscAuthor* engine, IDriveControl& drives, Hooks hooks);
    ~CDiscCopyRun(); // a running burn is cancelled and waited for, as a copy is

    // Starts the copy of the disc `discId` into the staging folder of `burnFolder`, to be burnt on
    // `drive` afterwards. False when nothing started (message 305 or the staging folder's failure
    // was shown).
    bool Start(const std::string& discId, const std::string& burnFolder, const std::string& drive);
    // The same on a disc already opened (null: nothing readable at `discId`).
    bool Start(std::unique_ptr<discfiles::IDiscFileSystem> disc, const std::string& discId, const std::string& burnFolder,
               const std::string& drive);
    // One step of the timer; the state after it.
    State Step();
    // Stops the copy at its next chunk, or cancels the engine's burn; Step goes on until it ended.
    void Cancel();

    State GetState() const { return state_; }
    bool Cancelling() const { return cancelled_ && state_ != State::Ended; }
    // Ended with the disc burnt.
    bool Succeeded() const { return succeeded_; }
    // The progress bar, 0 to 100: the copy is its first half, the burn its second.
    int Bar() const { return bar_; }
    // The engine's status text while burning.
    const std::string& Status() const { return status_; }
    const std::string& StagingFolder() const { return staging_; }
    const CDiscCopyJob& Job() const { return job_; }

private:
    State StepCopy();
    State StepBurn();
    State End(bool succeeded);

    ComPtr<IDiscAuthor> engine_;
    IDriveControl& drives_;
    Hooks hooks_;
    CDiscCopyJob job_;
    State state_ = State::Ready;
    std::string staging_;
    std::string drive_;
    std::string status_;
    int bar_ = 0;
    bool cancelled_ = false;
    bool succeeded_ = false;
};

} // namespace disccopy
