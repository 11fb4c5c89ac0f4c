// Texts and log lines of the disc image status codes.
#include "ImageStatus.h"

#include <cstdio>

namespace udfimage {

const char* StatusText(int code) {
    switch (code) {
    case kStatusLoadClassFailed: return "[ERR] Cannot load class object";
    case kStatusImageStarts: return "Disc image creation starts ...";
    case kStatusImageSelected: return "Image file build is selected";
    case kStatusImageNotSelected: return "Image file build is not selected";
    case kStatusUdf250: return "Image file to be built in compliance with UDF 2.50";
    case kStatusCopying: return "Building image is in process ...";
    case kStatusImageBuilt: return "Image file has been built";
    case kStatusEntryFile: return "[ERR] Can't open Entry file";
    case kStatusNoFileEntry: return "[ERR] No file entry being made";
    case kStatusBlockSize: return "[ERR] Incorrect block size";
    case kStatusNameTooLong: return "[ERR] File name is too long for the disc image";
    case kStatusProcessFails: return "Process fails";
    case kStatusTerminated: return "Process has been terminated by user";
    default: return nullptr;
    }
}

std::string StatusLine(int code) {
    const char* text = StatusText(code);
    if (!text)
        return {};
    char line[160];
    int n = std::snprintf(line, sizeof line, "\t%s - Code %04d\r\n", text, code);
    return std::string(line, n > 0 ? std::size_t(n) : 0);
}

} // namespace udfimage
