// CheckForUpdate: asks the update server for its description ("/sarvodan1.xml" under the
// server's address) and tells whether it offers a newer build for the program's language.
#pragma once

#include "update/HttpFetch.h"
#include "update/UpdateDescription.h"

#include <string>

namespace update {

enum class UpdateCheckResult {
    Newer,            // the offer's build is newer than the running one
    NotNewer,         // no matching build, or none newer, or no document: nothing to show
    ConnectionFailed, // the description could not be read: the caller shows "No se ha podido ..."
};

// The text shown when the description cannot be read.
extern const char* const kNoConnectionText;

std::string DescriptionUrl(const std::string& serverAddress);

UpdateCheckResult CheckForUpdate(const std::string& serverAddress, int runningBuild, const std::string& language,
                                 UpdateOffer* offer, std::string* error = nullptr,
                                 const FetchLimits& limits = FetchLimits());

// received * 100 / total in 64 bits, 0 for no total, at most 100.
int ProgressPercent(std::uint64_t received, std::uint64_t total);

} // namespace update
