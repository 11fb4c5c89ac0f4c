// The online video source's requests over the update check's libcurl fetcher, and the watch
// page fetched for a result's video address.
#include "devices/OnlineHttp.h"

#include "devices/OnlineVideoFeed.h"

#include "update/HttpFetch.h"

namespace onlinevideo {

bool HttpGet(const std::string& url, std::uint64_t cap, const char* agent, std::string& body,
             const std::atomic<bool>* cancel) {
    body.clear();
    if (!IsWebAddress(url))
        return false;
    update::FetchLimits limits;
    limits.connectTimeoutSeconds = 15;
    limits.totalTimeoutSeconds = 120;
    limits.stallTimeoutSeconds = 15;
    limits.maxBytes = cap;
    limits.plainHttpAnyHost = true;
    limits.agent = agent;
    const auto sink = [&](const char* data, std::size_t n) {
        body.append(data, n);
        return true;
    };
    if (!update::Fetch(url, limits, false, {}, sink, cancel).ok) {
        body.clear();
        return false;
    }
    return true;
}

} // namespace onlinevideo

std::string CYouTubeResult::GetVideoURL() {
    if (m_strVideoBase.empty())
        return {};
    std::string page;
    if (!onlinevideo::HttpGet(m_strPage, onlinevideo::kPageCap, "WinApplication", page))
        return {};
    return onlinevideo::MakeVideoAddress(m_strVideoBase, page);
}
