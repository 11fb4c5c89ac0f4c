// Downloading and verifying the offered setup.
#include "update/UpdateDownload.h"

#include "update/SetupSignature.h"
#include "update/UpdateCheck.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace update {

namespace {

std::string TempFolder(const std::string& given) {
    if (!given.empty())
        return given;
    const char* t = std::getenv("TMPDIR");
    return t && t[0] == '/' ? t : "/tmp";
}

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= std::size_t(w);
    }
    return true;
}

} // namespace

std::string SetupFileName(const std::string& url) {
    std::string path = url;
    const std::size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos)
        path.resize(cut);
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? "" : path.substr(slash + 1);
    bool plain = !name.empty() && name[0] != '.' && name.size() < 200;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            plain = false;
    return plain ? name : "QuenlixUpdate";
}

UpdateDownload::~UpdateDownload() {
    Cancel();
    Wait();
}

void UpdateDownload::Wait() {
    if (thread_.joinable())
        thread_.join();
}

bool UpdateDownload::Start(const std::string& setupUrl, int build, Options options) {
    if (thread_.joinable() || GetState() != State::Idle || !IsTrustedTransport(setupUrl))
        return false;
    cancel_.store(false);
    state_.store(State::Downloading, std::memory_order_release);
    thread_ = std::thread(&UpdateDownload::Run, this, setupUrl, build, std::move(options));
    return true;
}

int UpdateDownload::Percent() const { return ProgressPercent(Received(), Total()); }

std::string UpdateDownload::SetupPath() const { return GetState() == State::Finished ? setupPath_ : std::string(); }

std::string UpdateDownload::Error() const { return GetState() == State::Failed ? error_ : std::string(); }

void UpdateDownload::Finish(State state, std::string error) {
    error_ = std::move(error);
    state_.store(state, std::memory_order_release);
}

void UpdateDownload::Run(std::string url, int build, Options options) {
    std::string dirTemplate = TempFolder(options.tempFolder) + "/sarvodan-update-XXXXXX";
    if (!mkdtemp(dirTemplate.data())) {
        Finish(State::Failed, std::string("the download folder cannot be created: ") + std::strerror(errno));
        return;
    }
    const std::string dir = dirTemplate;
    const std::string setup = dir + "/" + SetupFileName(url);
    auto cleanUp = [&] {
        unlink(setup.c_str());
        rmdir(dir.c_str());
    };
    const int fd = open(setup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        rmdir(dir.c_str());
        Finish(State::Failed, std::string("the setup file cannot be created: ") + std::strerror(errno));
        return;
    }
    bool writeFailed = false;
    FetchResult got = Fetch(
        url, options.limits, true,
        [&](std::int64_t length) {
            total_.store(std::max<std::uint64_t>(std::uint64_t(length), 4096));
            return true;
        },
        [&](const char* data, std::size_t n) {
            if (!WriteAll(fd, data, n)) {
                writeFailed = true;
                return false;
            }
            received_.fetch_add(n);
            return true;
        },
        &cancel_);
    const bool closed = close(fd) == 0;
    if (cancel_.load()) {
        cleanUp();
        Finish(State::Cancelled, "");
        return;
    }
    if (!got.ok || writeFailed || !closed) {
        cleanUp();
        Finish(State::Failed, writeFailed || !closed ? "the setup file cannot be written" : got.error);
        return;
    }
    std::string signature;
    FetchLimits sigLimits = options.limits;
    sigLimits.maxBytes = 4096;
    const FetchResult sig = FetchToString(url + ".sig", sigLimits, &signature);
    std::string why;
    if (!sig.ok) {
        why = "the signature cannot be downloaded: " + sig.error;
    } else if (!VerifySetupSignature(setup, build, signature, options.publicKeyPem, &why)) {
        // why is filled
    } else {
        chmod(setup.c_str(), 0500);
        setupPath_ = setup;
        Finish(State::Finished, "");
        return;
    }
    cleanUp();
    Finish(State::Failed, why);
}

} // namespace update
