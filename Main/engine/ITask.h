// The abstract transfer task the document queues and polls.
#pragma once

#include <chrono>
#include <string>
#include <thread>

// GetProgress of a task whose duration is unknown: the display shows an indeterminate bar.
constexpr float kProgressIndeterminate = -1.0f;

class ITask {
public:
    virtual ~ITask() = default;
    // Builds the graph and runs it; false when the transfer could not start (the error has been
    // shown and nothing the start wrote is left on disk).
    virtual bool Start() = 0;
    // Stops the graph, drops it and deletes the partial output.
    virtual void Stop() = 0;
    // True while the transfer runs, false once it has ended (completed or failed).
    virtual bool Poll() = 0;
    // Waits up to `timeout` for the transfer to end (its next Poll then returns false); returns
    // at once when it already has. A task that cannot tell waits the whole time.
    virtual void WaitForEnd(std::chrono::milliseconds timeout) { std::this_thread::sleep_for(timeout); }
    // Fraction done, 0 to 1, or kProgressIndeterminate.
    virtual float GetProgress() = 0;
    virtual std::string GetDisplayName() = 0;
    // After Poll returned false: true when the transfer ended in an error rather than completing.
    // Such a task has stopped its graph, deleted its output and shown the transfer error.
    virtual bool HasFailed() const { return false; }
    // Allows the task, once its run has ended with sound outputs, to commit them (sync them to
    // the disc and rename them to their final names) on a thread of its own: Poll then keeps
    // returning true until the commit is done, and IsCommitting says so meanwhile, so that the
    // queue can start the next task beside it. Without it the commit is part of Poll.
    virtual void AllowCommitBeside() {}
    // While Poll returns true: true when nothing is left but the commit of complete outputs.
    virtual bool IsCommitting() const { return false; }
};
