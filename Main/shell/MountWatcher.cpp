// Mount-table changes as device notifications.
#include "shell/MountWatcher.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace shell {

namespace {

std::vector<MountEntry> Volumes(const std::vector<MountEntry>& mounts,
                                const std::function<bool(const std::string&)>& removable) {
    const std::vector<std::string> points = VolumeMountPoints(mounts, removable);
    std::vector<MountEntry> out;
    for (const std::string& p : points) {
        if (p == "/")
            continue;
        // The last mount over a point is the one seen.
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
            if (it->mountPoint == p) {
                out.push_back(*it);
                break;
            }
    }
    return out;
}

bool Same(const MountEntry& a, const MountEntry& b) { return a.mountPoint == b.mountPoint && a.source == b.source; }

sys::DeviceProperties Props(const MountEntry& m) {
    return {{"DEVNAME", m.source}, {"DEVTYPE", "partition"}, {"ID_FS_TYPE", m.fsType}};
}

} // namespace

MountWatcher::MountWatcher(Callback callback, std::string mountInfo, std::function<bool(const std::string&)> removable)
    : callback_(std::move(callback)), mountInfo_(std::move(mountInfo)), removable_(std::move(removable)) {}

MountWatcher::~MountWatcher() { Stop(); }

int MountWatcher::Check() {
    const std::vector<MountEntry> now = Volumes(ReadMountInfo(mountInfo_), removable_);
    std::vector<std::pair<std::string, MountEntry>> changes;
    {
        std::lock_guard lock(mutex_);
        if (primed_) {
            for (const MountEntry& old : known_)
                if (std::none_of(now.begin(), now.end(), [&](const MountEntry& m) { return Same(m, old); }))
                    changes.emplace_back("remove", old);
            for (const MountEntry& m : now)
                if (std::none_of(known_.begin(), known_.end(), [&](const MountEntry& o) { return Same(m, o); }))
                    changes.emplace_back("add", m);
        }
        known_ = now;
        primed_ = true;
    }
    for (const auto& [action, entry] : changes)
        if (callback_)
            callback_(action, Props(entry));
    return int(changes.size());
}

bool MountWatcher::Start() {
    if (thread_.joinable())
        return true;
    const int fd = open(mountInfo_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (pipe2(wakeFd_, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    Check();
    stop_.store(false);
    thread_ = std::thread(&MountWatcher::Run, this, fd);
    return true;
}

void MountWatcher::Stop() {
    if (!thread_.joinable())
        return;
    stop_.store(true);
    const char c = 0;
    if (write(wakeFd_[1], &c, 1) < 0) {
        // the thread also wakes on its poll timeout
    }
    thread_.join();
    close(wakeFd_[0]);
    close(wakeFd_[1]);
    wakeFd_[0] = wakeFd_[1] = -1;
}

void MountWatcher::Run(int fd) {
    while (!stop_.load()) {
        pollfd fds[2] = {{fd, POLLPRI | POLLERR, 0}, {wakeFd_[0], POLLIN, 0}};
        const int n = poll(fds, 2, 1000);
        if (stop_.load())
            break;
        if (n > 0 && (fds[0].revents & (POLLPRI | POLLERR))) {
            // The kernel flags the table until it is read again from the start.
            char buf[4096];
            lseek(fd, 0, SEEK_SET);
            while (read(fd, buf, sizeof buf) > 0) {
            }
            Check();
        }
    }
    close(fd);
}

} // namespace shell
