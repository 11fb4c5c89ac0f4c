// One engine object's job runner: a worker thread runs one job at a time; the window thread reads
// its progress, status and result through guarded copies and asks it to cancel. The done flag is
// set only after the job's function has returned, that is after it has cleaned up.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace discengines {

// What a job hands back: failed with a message, or not.
struct JobOutcome {
    bool failed = false;
    std::string message;
    static JobOutcome Ok() { return {}; }
    static JobOutcome Fail(std::string text) { return {true, std::move(text)}; }
};

// The job's side of the runner.
class JobControl {
public:
    virtual ~JobControl() = default;
    virtual void SetProgress(float total, float current) = 0;
    virtual void SetStatus(std::string status) = 0;
    virtual bool Cancelled() const = 0;
};

// A job's part that reports its progress within [from, to] of the whole.
class JobPart : public JobControl {
public:
    JobPart(JobControl& whole, float from, float to) : whole_(whole), from_(from), to_(to) {}
    void SetProgress(float total, float current) override { whole_.SetProgress(from_ + total * (to_ - from_), current); }
    void SetStatus(std::string status) override { whole_.SetStatus(std::move(status)); }
    bool Cancelled() const override { return whole_.Cancelled(); }

private:
    JobControl& whole_;
    float from_;
    float to_;
};

struct JobSnapshot {
    float total = 0;
    float current = 0;
    std::string status;
    bool done = true;
};

class EngineJob : private JobControl {
public:
    using JobFn = std::function<JobOutcome(JobControl&)>;

    EngineJob();
    ~EngineJob() override; // cancels a running job and waits for it
    EngineJob(const EngineJob&) = delete;
    EngineJob& operator=(const EngineJob&) = delete;

    // Starts `job` on the worker; false (and nothing changes) while another job runs.
    bool Start(std::string status, JobFn job);
    bool Running() const { return !done_.load(); }
    JobSnapshot Progress() const;
    JobOutcome Result() const;
    void Cancel() { cancel_.store(true); }
    // Waits until the running job (if any) has ended.
    void Wait();

private:
    void SetProgress(float total, float current) override;
    void SetStatus(std::string status) override;
    bool Cancelled() const override { return cancel_.load(); }

    mutable std::mutex lock_;
    std::thread worker_;
    std::atomic<bool> done_{true};
    std::atomic<bool> cancel_{false};
    std::atomic<float> total_{0};
    std::atomic<float> current_{0};
    std::string status_;
    JobOutcome result_;
};

} // namespace discengines
