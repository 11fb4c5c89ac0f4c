// The disc image step: CUdfImageBuilder reporting through the job's worker fields.
#include "ImageStep.h"

#include "ImageStatus.h"
#include "UdfImageBuilder.h"

namespace oltaric {

int BuildDiscImage(const CWorker& worker, const ImageRequest& request) {
    udfimage::UdfImageOptions options;
    options.accessType = request.discType;
    options.abortFlag = worker.m_pAbortFlag;
    // One status event per code: posted, and logged with its line when it has a text.
    options.onStatus = [&worker](int code) { worker.PostStatus(code, udfimage::StatusText(code)); };
    options.onProgress = [&worker](int percent) { worker.PostProgress(percent); };
    udfimage::CUdfImageBuilder builder(std::move(options));
    return builder.Build(request.folders, request.imageFile, request.discType);
}

} // namespace oltaric
