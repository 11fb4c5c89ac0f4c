// The disc image step: CUdfImageBuilder reporting through the job's worker fields.
#include "ImageStep.h"

#include "ImageStatus.h"
#include "UdfImageBuilder.h"
#include "StatusCodes.h"
#include "StatusReasons.h"

namespace oltaric {

int BuildDiscImage(const CWorker& worker, const ImageRequest& request) {
    std::string reason;
    int r = BuildDiscImage(worker, request, &reason);
    if (r > 0 && !reason.empty())
        PushStatusReason(kProcessFails, reason);
    return r;
}

int BuildDiscImage(const CWorker& worker, const ImageRequest& request, std::string* reason) {
    udfimage::UdfImageOptions options;
    options.accessType = request.discType;
    options.abortFlag = worker.m_pAbortFlag;
    // One status event per code: posted, and logged with its line when it has a text.
    options.onStatus = [&worker](int code) { worker.PostStatus(code, udfimage::StatusText(code)); };
    options.onProgress = [&worker](int percent) { worker.PostProgress(percent); };
    udfimage::CUdfImageBuilder builder(std::move(options));
    int r = builder.Build(request.folders, request.imageFile, request.discType);
    if (r > 0 && reason) {
        if (builder.SystemError())
            *reason = SystemReason("cannot write the image", request.imageFile, builder.SystemError());
        else if (const char* text = udfimage::StatusText(builder.LastError()))
            *reason = "image " + request.imageFile + ": " + text;
    }
    return r;
}

} // namespace oltaric
