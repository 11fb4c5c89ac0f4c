// oltaric-image BDFOLDER IMAGE [--label NAME]: writes BDFOLDER's BDMV and CERTIFICATE folders
// into a UDF 2.50 disc image through the authoring library's fuImage, printing progress and
// every status code with its text; the library logs to LogFile.txt beside the image. The job
// record has no label field, so a build with --label runs the image builder directly, with the
// same codes and log. After a failure a "reason:" line names the image path and the system's
// error (or the builder's own failure). Ctrl-C cancels (status 8900).
#include "ImageStatus.h"
#include "Oltaric.h"
#include "StatusCodes.h"
#include "UdfImage.h"
#include "messages/Messages.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::atomic<int> g_abort{0};

void OnSignal(int) { g_abort.store(1); }

int Usage() {
    std::fprintf(stderr, "usage: oltaric-image BDFOLDER IMAGE [--label NAME]\n");
    return 64;
}

void PrintStatus(int code) {
    const char* text = udfimage::StatusText(code);
    std::printf("status %d%s%s\n", code, text ? " " : "", text ? text : "");
    std::fflush(stdout);
}

void PrintProgress(int percent) {
    std::printf("progress %d%%\n", percent);
    std::fflush(stdout);
}

int ExitCode(int finalStatus) {
    switch (finalStatus) {
    case udfimage::kStatusImageBuilt: return 0;
    case udfimage::kStatusTerminated: return 2;
    default: return 1;
    }
}

// The direct path, for a build with a label of its own.
int BuildWithLabel(const std::string& folder, const std::string& image, const std::string& label) {
    std::string logPath = udfimage::ImageLogPath(image);
    std::FILE* log = std::fopen(logPath.c_str(), "wb");
    if (!log)
        std::fprintf(stderr, "oltaric-image: cannot write %s: %s (no log)\n", logPath.c_str(), std::strerror(errno));
    udfimage::UdfImageOptions options;
    options.label = label;
    options.abortFlag = &g_abort;
    options.onStatus = PrintStatus;
    options.onProgress = PrintProgress;
    options.onLog = [log](std::string_view line) {
        if (log) {
            std::fwrite(line.data(), 1, line.size(), log);
            std::fflush(log);
        }
    };
    udfimage::UdfImageResult r = udfimage::BuildUdfImage(folder, image, options);
    if (log)
        std::fclose(log);
    if (r.systemError)
        std::printf("reason: cannot write the image %s: %s\n", image.c_str(), std::strerror(r.systemError));
    else if (r.status != udfimage::kStatusImageBuilt && r.status != udfimage::kStatusTerminated)
        std::printf("reason: image %s: %s\n", image.c_str(),
                    r.detail && udfimage::StatusText(r.detail) ? udfimage::StatusText(r.detail) : "the image was not built");
    return ExitCode(r.status);
}

// The library path: fuImage on a job record, its messages read from a queue.
int BuildThroughLibrary(const std::string& folder, const std::string& image) {
    auto job = std::make_unique<oltaric::AuthoringJob>();
    if (folder.size() >= sizeof job->BDFolder || image.size() >= sizeof job->Image_File) {
        std::fprintf(stderr, "oltaric-image: path too long\n");
        return 64;
    }
    msg::MessageQueue queue;
    job->Notify_Window = msg::HandleToDword(queue.Handle());
    std::memcpy(job->BDFolder, folder.c_str(), folder.size() + 1);
    std::memcpy(job->Image_File, image.c_str(), image.size() + 1);
    job->Image_Build_Flag = 1;
    job->Disc_Type = 1; // read-only
    if (!fuImage(job.get())) {
        std::fprintf(stderr, "oltaric-image: another job is running\n");
        return 1;
    }
    bool abortSent = false;
    for (;;) {
        if (g_abort.load() == 1 && !abortSent) {
            fuAbort();
            abortSent = true;
        }
        auto m = queue.Queue().Wait(std::chrono::milliseconds(200));
        if (!m)
            continue;
        if (m->message == oltaric::WM_BD_PROGRESS) {
            PrintProgress(int(m->lParam));
        } else if (m->message == oltaric::WM_BD_STATUS) {
            PrintStatus(int(m->wParam));
            char reason[1024];
            if (fuStatusReason(std::int32_t(m->wParam), reason, sizeof reason) > 0) {
                std::printf("reason: %s\n", reason);
                std::fflush(stdout);
            }
        } else if (m->message == oltaric::BD_MSG_STATUS) {
            switch (int(m->wParam)) {
            case udfimage::kStatusImageBuilt:
            case udfimage::kStatusProcessFails:
            case udfimage::kStatusTerminated:
            case udfimage::kStatusLoadClassFailed:
                return ExitCode(int(m->wParam));
            default:
                break;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string folder, image, label;
    bool hasLabel = false;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--label" && i + 1 < argc) {
            label = argv[++i];
            hasLabel = true;
        } else if (arg.starts_with("--label=")) {
            label = arg.substr(8);
            hasLabel = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return Usage();
        } else if (positional == 0) {
            folder = arg;
            ++positional;
        } else if (positional == 1) {
            image = arg;
            ++positional;
        } else {
            return Usage();
        }
    }
    if (positional != 2)
        return Usage();
    if (hasLabel) {
        if (label.empty() || label.size() > 30) {
            std::fprintf(stderr, "oltaric-image: the label must have 1 to 30 characters\n");
            return 64;
        }
        for (unsigned char c : label)
            if (c < 0x20 || c > 0x7E) {
                std::fprintf(stderr, "oltaric-image: the label must be printable ASCII\n");
                return 64;
            }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::error_code ec;
    std::string absFolder = std::filesystem::absolute(folder, ec).string();
    std::string absImage = std::filesystem::absolute(image, ec).string();
    if (hasLabel)
        return BuildWithLabel(absFolder, absImage, label);
    return BuildThroughLibrary(absFolder, absImage);
}
