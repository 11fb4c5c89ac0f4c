// Online video source device.
#include "devices/YouTubeSrcDev.h"

#include "devices/OnlineHttp.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"

#include "registry/ProfileSettings.h"

namespace {

std::string ProfileValue(const char* entry) {
    return registry::ProfileSettings("Castrona", "Sarvodan").GetProfileString("Online Video", entry, "");
}

std::string TrimmedBase(std::string base) {
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

CYouTubeSrcDev::CYouTubeSrcDev(CQuenlixDoc* doc) : CSourceDevice(doc) {
    m_strName = LoadStringText(243);
    m_nIcon = 356;
    m_guid = DEVICEID_ONLINE_SOURCE;
}

std::string CYouTubeSrcDev::GetFeedBase() const {
    return TrimmedBase(m_bEndpointsSet ? m_strFeedBase : ProfileValue("FeedBase"));
}

std::string CYouTubeSrcDev::GetVideoBase() const {
    return TrimmedBase(m_bEndpointsSet ? m_strVideoBase : ProfileValue("VideoBase"));
}

void CYouTubeSrcDev::SetEndpoints(std::string feedBase, std::string videoBase) {
    m_strFeedBase = std::move(feedBase);
    m_strVideoBase = std::move(videoBase);
    m_bEndpointsSet = true;
}

int CYouTubeSrcDev::SearchVideoFeed(VideoResultList& results, const std::string& text, int startIndex,
                                    int perPage, const std::atomic<bool>* cancel) const {
    const std::string feedBase = GetFeedBase();
    const std::string videoBase = GetVideoBase();
    if (!onlinevideo::IsWebAddress(feedBase) || !onlinevideo::IsWebAddress(videoBase))
        return -1;
    std::string feed;
    if (!onlinevideo::HttpGet(onlinevideo::MakeFeedAddress(feedBase, text, startIndex, perPage),
                              onlinevideo::kPageCap, "Sarvodan", feed, cancel))
        return -1;
    return onlinevideo::ReadVideoFeed(feed, videoBase, results);
}

bool CYouTubeSrcDev::CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>*) {
    std::vector<CVideoSearchResult*> checked;
    if (auto* page = dynamic_cast<IVideoResultChecks*>(m_pPage.get()))
        checked = page->GetCheckedResults();
    else
        checked.swap(m_checked);
    for (CVideoSearchResult* result : checked) {
        const std::string name = onlinevideo::MakeTaskName(result->GetTitle());
        const std::string path = result->GetVideoURL();
        taskList.push_back(std::make_unique<CTranscodeTask>(this, target, name, path, false, nullptr));
    }
    return true;
}
