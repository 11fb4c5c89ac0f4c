// The image step of an existing output folder: the worker's reports around CUdfImageBuilder.
#include "UdfImage.h"

#include "ImageStatus.h"
#include "UdfImageBuilder.h"

#include <filesystem>
#include <memory>
#include <new>

namespace udfimage {

namespace {
void Report(const UdfImageOptions& o, int code) {
    if (o.onStatus)
        o.onStatus(code);
    if (o.onLog) {
        std::string line = StatusLine(code);
        if (!line.empty())
            o.onLog(line);
    }
}
} // namespace

UdfImageResult BuildUdfImage(const std::string& bdFolder, const std::string& imagePath,
                             const UdfImageOptions& options) {
    UdfImageResult result;
    Report(options, kStatusImageSelected);
    std::unique_ptr<CUdfImageBuilder> builder(new (std::nothrow) CUdfImageBuilder(options));
    if (!builder) {
        result.status = kStatusLoadClassFailed;
        Report(options, result.status);
        return result;
    }
    Report(options, kStatusUdf250);
    std::string base = bdFolder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    int r = builder->Build({base + "/BDMV", base + "/CERTIFICATE"}, imagePath, options.accessType);
    result.detail = builder->LastError();
    result.systemError = builder->SystemError();
    if (options.abortFlag && options.abortFlag->load() == 1)
        result.status = kStatusTerminated;
    else if (r <= 0)
        result.status = kStatusImageBuilt;
    else
        result.status = kStatusProcessFails;
    Report(options, result.status);
    return result;
}

std::string ImageLogPath(const std::string& imagePath) {
    std::filesystem::path p(imagePath);
    std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    return (dir / "LogFile.txt").string();
}

} // namespace udfimage
