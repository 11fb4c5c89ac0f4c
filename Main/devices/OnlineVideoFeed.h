// The online video service's texts, read without any network access: the search feed's address,
// the Atom feed's entries, the video file's address found in a watch page and the task name made
// from a result's title. Every reader takes the text as the service sent it and checks bounds.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One search result, as the page lists it and a task takes it.
class CVideoSearchResult {
public:
    virtual ~CVideoSearchResult() = default;
    virtual std::string GetTitle() = 0;
    virtual std::string GetDescription() = 0;
    virtual std::string GetVideoURL() = 0;
    virtual std::string GetThumbnailURL() = 0;
    virtual std::string GetPageURL() = 0;
};

// A result of the service's feed. GetVideoURL fetches the watch page (at the video base the
// device is set to) and builds the file's address from it.
class CYouTubeResult : public CVideoSearchResult {
public:
    std::string GetTitle() override { return m_strTitle; }
    std::string GetDescription() override { return m_strDescription; }
    std::string GetVideoURL() override;
    std::string GetThumbnailURL() override { return m_strThumbnail; }
    std::string GetPageURL() override { return m_strPage; }

    std::string m_strTitle;
    std::string m_strDescription;
    std::string m_strPage;      // the watch page, empty unless http or https
    std::string m_strThumbnail; // empty unless http or https
    std::string m_strVideoBase; // where the video file is asked for
};

using VideoResultList = std::vector<std::unique_ptr<CVideoSearchResult>>;

namespace onlinevideo {

// Percent-encoding of one query value (UTF-8 bytes; only unreserved characters stay).
std::string EncodeQueryValue(const std::string& text);

// FEEDBASE/feeds/api/videos?vq=TEXT&start-index=N&max-results=M&format=5
std::string MakeFeedAddress(const std::string& feedBase, const std::string& text, int startIndex, int perPage);

// Appends one result per entry (the first "entry" and every later sibling element) and gives
// the feed's total ("openSearch:totalResults", or the number of entries read when it is missing
// or not a number); -1 when the text is no XML document.
int ReadVideoFeed(const std::string& xml, const std::string& videoBase, VideoResultList& results);

// The video file's address from a watch page: VIDEOBASE/get_video?video_id=ID&t=TOKEN&fmt=18&asv=3,
// the id and token percent-encoded; empty when either marker or its closing quote is missing.
std::string MakeVideoAddress(const std::string& videoBase, const std::string& watchPage);

// A title as a task name: ? [ ] \ / = + < > : ; " , * become X, control characters are dropped,
// and an empty name becomes "video".
std::string MakeTaskName(const std::string& title);

// True for an http or https address with a host.
bool IsWebAddress(const std::string& url);

} // namespace onlinevideo
