// The queue of status reasons, shared by the worker thread that fills it and the caller's thread.
#include "StatusReasons.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace oltaric {

namespace {

constexpr std::size_t kKeptReasons = 64;

struct Queue {
    std::mutex mutex;
    std::deque<std::pair<std::int32_t, std::string>> items;
    std::string firstError;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

} // namespace

void PushStatusReason(std::int32_t code, std::string reason) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    if (q.items.size() >= kKeptReasons)
        q.items.pop_front();
    q.items.emplace_back(code, std::move(reason));
}

std::string TakeStatusReason(std::int32_t code) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.items.begin(); it != q.items.end(); ++it)
        if (it->first == code) {
            std::string r = std::move(it->second);
            q.items.erase(it);
            return r;
        }
    return {};
}

void ClearStatusReasons() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.clear();
    q.firstError.clear();
}

void NoteErrorStatus(std::int32_t code, const char* text) {
    if (!text || (std::strncmp(text, "[ERR] ", 6) != 0 && std::strncmp(text, "[Err] ", 6) != 0))
        return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    if (q.firstError.empty())
        q.firstError = std::string(text + 6) + " (status " + std::to_string(code) + ")";
}

std::string FirstErrorStatus() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.firstError;
}

std::string SystemReason(const std::string& what, const std::string& path, int err) {
    char buffer[256];
    const char* text = strerror_r(err, buffer, sizeof buffer);
    return what + " " + path + ": " + text;
}

} // namespace oltaric
