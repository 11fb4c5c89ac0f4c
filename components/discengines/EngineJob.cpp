// The engine's worker thread and the copies its progress is read through.
#include "EngineJob.h"

#include "EngineText.h"

namespace discengines {

EngineJob::EngineJob() : result_(JobOutcome::Fail(text::NoJob())) {}

EngineJob::~EngineJob() {
    Cancel();
    Wait();
}

bool EngineJob::Start(std::string status, JobFn job) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!done_.load())
        return false;
    if (worker_.joinable())
        worker_.join();
    cancel_.store(false);
    total_.store(0);
    current_.store(0);
    status_ = std::move(status);
    result_ = {};
    done_.store(false);
    worker_ = std::thread([this, job = std::move(job)] {
        JobOutcome outcome;
        try {
            outcome = job(*this);
        } catch (const std::exception& e) {
            outcome = JobOutcome::Fail(e.what());
        }
        if (cancel_.load() && !outcome.failed)
            outcome = JobOutcome::Fail(text::Cancelled());
        if (cancel_.load())
            outcome.message = text::Cancelled();
        {
            std::lock_guard<std::mutex> g(lock_);
            result_ = std::move(outcome);
            if (!result_.failed)
                total_.store(1);
        }
        done_.store(true);
    });
    return true;
}

JobSnapshot EngineJob::Progress() const {
    std::lock_guard<std::mutex> guard(lock_);
    return {total_.load(), current_.load(), status_, done_.load()};
}

JobOutcome EngineJob::Result() const {
    std::lock_guard<std::mutex> guard(lock_);
    return result_;
}

void EngineJob::Wait() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> guard(lock_);
        worker = std::move(worker_);
    }
    if (worker.joinable())
        worker.join();
}

void EngineJob::SetProgress(float total, float current) {
    total_.store(total < 0 ? 0 : total > 1 ? 1 : total);
    current_.store(current < 0 ? 0 : current > 1 ? 1 : current);
}

void EngineJob::SetStatus(std::string status) {
    std::lock_guard<std::mutex> guard(lock_);
    status_ = std::move(status);
}

} // namespace discengines
