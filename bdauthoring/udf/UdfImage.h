// BuildUdfImage: the image step of an existing output folder, as the authoring library's image
// worker runs it: status 8001, 8011, the builder's own codes, then one final status.
#pragma once

#include "UdfImageOptions.h"

#include <string>

namespace udfimage {

struct UdfImageResult {
    int status = 0;      // the final code: 8015 built, 8800 failed, 8900 cancelled, 1954
    int detail = 0;      // the builder's failure code (8092, 8094, 8096, 8098), 0 if none
    int systemError = 0; // errno of a failed image creation, write or rename, 0 if none
};

// Images `bdFolder`/BDMV and `bdFolder`/CERTIFICATE (when present) into `imagePath`.
UdfImageResult BuildUdfImage(const std::string& bdFolder, const std::string& imagePath,
                             const UdfImageOptions& options);

// Where an image-only build keeps its log: "LogFile.txt" beside the image.
std::string ImageLogPath(const std::string& imagePath);

} // namespace udfimage
