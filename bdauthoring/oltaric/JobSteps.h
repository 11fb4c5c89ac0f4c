// The steps a job runs on its worker thread, each given the job's worker fields (notify window,
// abort flag, log): source verification, the authoring sequence and the disc image. The library
// registers its implementations here at load time; a step that is not registered cannot be
// loaded, and the job reports 1954 at that point.
// Results follow the library's convention: 0 success, 99 failure already reported, 100 cancelled.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oltaric {

struct ImageRequest {
    std::vector<std::string> folders; // the folders written into the image (BDMV, CERTIFICATE)
    std::string imageFile;
    std::uint8_t discType = 0;
};

using SourceVerifyStep = int (*)(const CWorker& worker, const AuthoringJob& job);
using AuthorStep = int (*)(const CWorker& worker, const AuthoringJob& job);
using ImageStep = int (*)(const CWorker& worker, const ImageRequest& request);

struct JobSteps {
    SourceVerifyStep verify = nullptr;
    AuthorStep author = nullptr;
    ImageStep image = nullptr;
};

// The registered steps (set before a job starts; read by the worker).
JobSteps& TheJobSteps();

} // namespace oltaric
