// The online video source ("YouTube"): searches the service's feed, and makes one transfer task
// per checked result whose path is the video file's address found in the result's watch page.
// The service's two endpoints are the profile values "Online Video"/"FeedBase" and
// "Online Video"/"VideoBase"; while either is empty no request is made.
#pragma once

#include "devices/OnlineVideoFeed.h"

#include "engine/SourceDevice.h"

#include <atomic>
#include <string>
#include <vector>

// What the device needs of its page: the checked results in list order (the selected ones,
// asking as the media list does, when none is checked), the check marks then cleared.
class IVideoResultChecks {
public:
    virtual ~IVideoResultChecks() = default;
    virtual std::vector<CVideoSearchResult*> GetCheckedResults() = 0;
};

class CYouTubeSrcDev : public CSourceDevice {
public:
    explicit CYouTubeSrcDev(CQuenlixDoc* doc);

    // The endpoints, from the profile unless set (the headless driver, tests).
    std::string GetFeedBase() const;
    std::string GetVideoBase() const;
    void SetEndpoints(std::string feedBase, std::string videoBase);

    // Appends one result per feed entry and gives the feed's total; -1 when the feed could not
    // be fetched or read, or an endpoint is not set (then no request is made).
    int SearchVideoFeed(VideoResultList& results, const std::string& text, int startIndex, int perPage,
                        const std::atomic<bool>* cancel = nullptr) const;

    // Results checked when no page keeps them (the headless driver); they stay owned by the caller.
    void SetCheckedResults(std::vector<CVideoSearchResult*> results) { m_checked = std::move(results); }

    double GetSelectedDuration() override { return 0.0; }
    bool CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>* files) override;

private:
    bool m_bEndpointsSet = false;
    std::string m_strFeedBase;
    std::string m_strVideoBase;
    std::vector<CVideoSearchResult*> m_checked;
};
