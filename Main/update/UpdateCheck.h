// CheckForUpdate: asks the update server for its description ("/sarvodan1.xml" under the
// server's address) and its detached signature (the same address with ".sig"), and tells whether
// the description, once its signature verifies with the maker's key, offers a newer build for the
// program's language. Nothing in an unsigned or wrongly signed description is believed.
#pragma once

#include "update/HttpFetch.h"
#include "update/UpdateDescription.h"

#include <string>

namespace update {

enum class UpdateCheckResult {
    Newer,            // the offer's build is newer than the running one
    NotNewer,         // no matching build, or none newer, or no document: nothing to show
    ConnectionFailed, // the description could not be read: the caller shows "No se ha podido ..."
    Untrusted,        // the description's signature is missing or does not verify: nothing is offered
};

// The text shown when the description cannot be read.
extern const char* const kNoConnectionText;

std::string DescriptionUrl(const std::string& serverAddress);

// `offer` is filled only for Newer. `error` says why for ConnectionFailed and Untrusted.
UpdateCheckResult CheckForUpdate(const std::string& serverAddress, int runningBuild, const std::string& language,
                                 const std::string& publicKeyPem, UpdateOffer* offer, std::string* error = nullptr,
                                 const FetchLimits& limits = FetchLimits());

// received * 100 / total in 64 bits, 0 for no total, at most 100.
int ProgressPercent(std::uint64_t received, std::uint64_t total);

} // namespace update
