// The abstract transfer task the document queues and polls.
#pragma once

#include <string>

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
    // Fraction done, 0 to 1, or kProgressIndeterminate.
    virtual float GetProgress() = 0;
    virtual std::string GetDisplayName() = 0;
    // After Poll returned false: true when the transfer ended in an error rather than completing.
    // Such a task has stopped its graph, deleted its output and shown the transfer error.
    virtual bool HasFailed() const { return false; }
};
