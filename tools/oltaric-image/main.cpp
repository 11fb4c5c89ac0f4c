// oltaric-image BDFOLDER IMAGE [--label NAME]: writes BDFOLDER's BDMV and CERTIFICATE folders
// into a UDF 2.50 disc image, printing progress and every status code with its text. The log
// goes to LogFile.txt beside the image. Ctrl-C cancels (status 8900).
#include "ImageStatus.h"
#include "UdfImage.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::atomic<int> g_abort{0};

void OnSignal(int) { g_abort.store(1); }

int Usage() {
    std::fprintf(stderr, "usage: oltaric-image BDFOLDER IMAGE [--label NAME]\n");
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder, image, label = udfimage::kDefaultLabel;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--label" && i + 1 < argc) {
            label = argv[++i];
        } else if (arg.starts_with("--label=")) {
            label = arg.substr(8);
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
    if (label.empty() || label.size() > 30) {
        std::fprintf(stderr, "oltaric-image: the label must have 1 to 30 characters\n");
        return 64;
    }
    for (unsigned char c : label)
        if (c < 0x20 || c > 0x7E) {
            std::fprintf(stderr, "oltaric-image: the label must be printable ASCII\n");
            return 64;
        }

    std::string logPath = udfimage::ImageLogPath(image);
    std::FILE* log = std::fopen(logPath.c_str(), "wb");
    if (!log)
        std::fprintf(stderr, "oltaric-image: cannot write %s: %s (no log)\n", logPath.c_str(), std::strerror(errno));

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    udfimage::UdfImageOptions options;
    options.label = label;
    options.abortFlag = &g_abort;
    options.onStatus = [](int code) {
        const char* text = udfimage::StatusText(code);
        std::printf("status %04d%s%s\n", code, text ? ": " : "", text ? text : "");
        std::fflush(stdout);
    };
    options.onProgress = [](int percent) {
        std::printf("progress %d%%\n", percent);
        std::fflush(stdout);
    };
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
        std::fprintf(stderr, "oltaric-image: %s: %s\n", image.c_str(), std::strerror(r.systemError));
    switch (r.status) {
    case udfimage::kStatusImageBuilt: return 0;
    case udfimage::kStatusTerminated: return 2;
    default: return 1;
    }
}
