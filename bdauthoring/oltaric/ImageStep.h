// The disc image step of a job: the UDF 2.50 image builder run with the job's worker fields.
#pragma once

#include "JobSteps.h"

namespace oltaric {

// Builds the image of request.folders into request.imageFile; its status codes, progress and
// log lines go through `worker`. 0 when built or cancelled, 1 on failure; on failure `reason`
// (when given) names the image path and the system's error, or the builder's own failure.
int BuildDiscImage(const CWorker& worker, const ImageRequest& request);
int BuildDiscImage(const CWorker& worker, const ImageRequest& request, std::string* reason);

} // namespace oltaric
