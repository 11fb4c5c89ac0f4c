// What the burn progress dialog shows and decides, without widgets: each 100 ms tick polls the
// engine's job; the bars are the fractions times 100, truncated; once the job reports done its
// result is read once. Cancel asks the engine to stop and keeps polling, showing "Cancelando...",
// until the engine reports done, so no new job starts over files the old one still uses.
#pragma once

#include "EngineClient.h"

#include <string>
#include <utility>

class BurnProgressModel {
public:
    explicit BurnProgressModel(discengines::EngineJobSlots job) : m_slots(std::move(job)) {}

    struct Tick {
        int total = 0;   // bar 1036
        int current = 0; // bar 1037
        std::string status;
        bool ended = false;
        bool showError = false; // a failure other than the user's own cancel
        std::string message;
    };

    // One poll of the engine.
    Tick OnTimer();
    // The Cancel button: the engine is asked once; the dialog stays until the job has ended.
    void RequestCancel();
    bool Cancelling() const { return m_bCancelling; }
    // True only when the job ended without failure and without a cancel.
    bool Succeeded() const { return m_bSuccess; }
    bool Ended() const { return m_bEnded; }

private:
    discengines::EngineJobSlots m_slots;
    bool m_bCancelling = false;
    bool m_bSuccess = false;
    bool m_bEnded = false;
};

// The text shown while a cancel is under way.
std::string CancellingText();
