// MediaInfoMailbox: where a list's information worker leaves its results for the list's thread.
// The worker's sink puts each result in the box and, when the box was empty, posts one
// WM_MEDIAINFO_READY to the list's window; the list takes every waiting result on that message
// and hands them to MediaListModel::ApplyInfo, which drops those of an older listing.
//
// Threads: Put from the worker, Take from the list's thread; one mutex guards the results. The
// worker holds the box through a shared pointer, so a list that went away leaves it to the
// worker, and posting to a window that no longer exists simply fails.
#pragma once

#include "medialist/MediaInfoWorker.h"

#include "messages/Messages.h"

#include <memory>
#include <mutex>
#include <vector>

namespace medialist {

constexpr UINT WM_MEDIAINFO_READY = WM_APP + 40;

class MediaInfoMailbox {
public:
    explicit MediaInfoMailbox(HWND list) : list_(list) {}

    void Put(MediaInfoResult result);
    std::vector<MediaInfoResult> Take();

    // A worker sink that puts into this box.
    static MediaInfoWorker::Sink SinkFor(const std::shared_ptr<MediaInfoMailbox>& box);

private:
    HWND list_;
    std::mutex mutex_;
    std::vector<MediaInfoResult> results_;
};

} // namespace medialist
