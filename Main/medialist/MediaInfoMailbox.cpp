// Results of the information worker on their way to the list's thread.
#include "medialist/MediaInfoMailbox.h"

namespace medialist {

void MediaInfoMailbox::Put(MediaInfoResult result) {
    bool wasEmpty;
    {
        std::lock_guard lock(mutex_);
        wasEmpty = results_.empty();
        results_.push_back(std::move(result));
    }
    if (wasEmpty)
        PostMessage(list_, WM_MEDIAINFO_READY, 0, 0);
}

std::vector<MediaInfoResult> MediaInfoMailbox::Take() {
    std::lock_guard lock(mutex_);
    std::vector<MediaInfoResult> out;
    out.swap(results_);
    return out;
}

MediaInfoWorker::Sink MediaInfoMailbox::SinkFor(const std::shared_ptr<MediaInfoMailbox>& box) {
    return [box](MediaInfoResult result) { box->Put(std::move(result)); };
}

} // namespace medialist
