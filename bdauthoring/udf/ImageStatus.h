// Status codes of the disc image step and their log lines ("\t<text> - Code <code>\r\n").
#pragma once

#include <string>

namespace udfimage {

enum ImageStatusCode : int {
    kStatusLoadClassFailed = 1954,  // "[ERR] Cannot load class object"
    kStatusImageStarts = 8000,      // "Disc image creation starts ..."
    kStatusImageSelected = 8001,    // "Image file build is selected"
    kStatusImageNotSelected = 8002, // "Image file build is not selected"
    kStatusUdf250 = 8011,           // "Image file to be built in compliance with UDF 2.50"
    kStatusCopying = 8012,          // "Building image is in process ..."
    kStatusImageBuilt = 8015,       // "Image file has been built"
    kStatusEntryFile = 8092,        // "[ERR] Can't open Entry file"
    kStatusNoFileEntry = 8094,      // "[ERR] No file entry being made"
    kStatusBlockSize = 8096,        // "[ERR] Incorrect block size"
    kStatusNameTooLong = 8098,      // "[ERR] File name is too long for the disc image"
    kStatusProcessFails = 8800,     // "Process fails" (after an image build)
    kStatusTerminated = 8900,       // "Process has been terminated by user"
};

// The code's text exactly as it is logged, or nullptr for a code without text.
const char* StatusText(int code);
// The whole log line of a code ("\t" text " - Code " code "\r\n"); empty when it has no text.
std::string StatusLine(int code);

} // namespace udfimage
