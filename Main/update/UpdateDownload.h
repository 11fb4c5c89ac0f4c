// UpdateDownload: fetches the offered setup and its detached signature (the setup's address
// with ".sig" appended) into a folder of its own, created exclusively under the temporary
// folder and readable only by the user, then verifies the signature, which covers the offered
// build number with the setup's bytes. Only a verified setup is kept; a failed, cancelled, short
// or unverified download is deleted with its folder.
//
// Threads: the dialog's thread calls Start, Cancel, the readers and the destructor; one worker
// thread per download writes the counters and the state. Counters and state are atomics; the
// path and the error text are written by the worker before it publishes the final state
// (release) and read only after the reader saw that state (acquire). The destructor cancels and
// joins; the transfer's timeouts bound that wait.
#pragma once

#include "update/HttpFetch.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace update {

class UpdateDownload {
public:
    enum class State { Idle, Downloading, Finished, Failed, Cancelled };

    struct Options {
        std::string publicKeyPem;   // the maker's key (TrustedPublicKey)
        std::string tempFolder;     // empty: the system's temporary folder
        FetchLimits limits{10, 600, std::uint64_t(512) << 20, {}};
    };

    UpdateDownload() = default;
    ~UpdateDownload();
    UpdateDownload(const UpdateDownload&) = delete;
    UpdateDownload& operator=(const UpdateDownload&) = delete;

    // False when a download already ran or the address is not https (or loopback http).
    // `build` is the offered build the setup's signature must name.
    bool Start(const std::string& setupUrl, int build, Options options);
    void Cancel() { cancel_.store(true); }

    State GetState() const { return state_.load(std::memory_order_acquire); }
    std::uint64_t Received() const { return received_.load(); }
    // The larger of the announced length and 4096; 0 before the headers arrived.
    std::uint64_t Total() const { return total_.load(); }
    int Percent() const;
    // After Finished: the verified setup.
    std::string SetupPath() const;
    // After Failed: why.
    std::string Error() const;
    // Waits for the worker (tests and shutdown).
    void Wait();

private:
    void Run(std::string url, int build, Options options);
    void Finish(State state, std::string error);

    std::thread thread_;
    std::atomic<State> state_{State::Idle};
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> total_{0};
    std::string setupPath_; // written before the final state
    std::string error_;
};

// The file name a setup is stored under: the address's last part when it is a plain name
// (letters, digits, ".", "-", "_", not starting with "."), else "QuenlixUpdate".
std::string SetupFileName(const std::string& url);

} // namespace update
