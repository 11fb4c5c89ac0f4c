// The update check against the server's description.
#include "update/UpdateCheck.h"

#include "update/SetupSignature.h"

namespace update {

const char* const kNoConnectionText =
    "No se ha podido establecer una conexión a través de Internet. Le recomendamos que conecte el ordenador a "
    "Internet para recibir avisos de actualización automática y poder utilizar todas las funciones de este "
    "producto.";

std::string DescriptionUrl(const std::string& serverAddress) {
    std::string base = serverAddress;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/sarvodan1.xml";
}

UpdateCheckResult CheckForUpdate(const std::string& serverAddress, int runningBuild, const std::string& language,
                                 const std::string& publicKeyPem, UpdateOffer* offer, std::string* error,
                                 const FetchLimits& limits) {
    const std::string url = DescriptionUrl(serverAddress);
    std::string body;
    const FetchResult fetched = FetchToString(url, limits, &body);
    if (!fetched.ok) {
        if (error)
            *error = fetched.error;
        return UpdateCheckResult::ConnectionFailed;
    }
    std::string signature;
    FetchLimits sigLimits = limits;
    sigLimits.maxBytes = 4096;
    const FetchResult sig = FetchToString(url + ".sig", sigLimits, &signature);
    std::string why;
    if (!sig.ok)
        why = "the description's signature cannot be downloaded: " + sig.error;
    else if (!VerifySignature(body, signature, publicKeyPem, &why))
        why = "the description's signature: " + why;
    if (!why.empty()) {
        if (error)
            *error = why;
        return UpdateCheckResult::Untrusted;
    }
    UpdateOffer found;
    if (!ParseUpdateDescription(body, language, &found) || found.build < 0)
        return UpdateCheckResult::NotNewer;
    if (runningBuild >= found.build)
        return UpdateCheckResult::NotNewer;
    *offer = found;
    return UpdateCheckResult::Newer;
}

int ProgressPercent(std::uint64_t received, std::uint64_t total) {
    if (total == 0)
        return 0;
    if (received >= total)
        return 100;
    // The product in 128 bits: exact for any size, and below 100 while received < total.
    return int(static_cast<unsigned __int128>(received) * 100 / total);
}

} // namespace update
