// Test helper of the disc target pages: stands in for the progress dialog, following a started
// engine job to its end (at most a minute) and reading its result.
#pragma once

#include "EngineClient.h"

#include <chrono>
#include <string>
#include <thread>

// True when the job ended without failure; `message` gets the engine's result text.
inline bool FollowJobToItsEnd(const discengines::EngineJobSlots& job, std::string& message) {
    for (int i = 0; i < 1200; ++i) {
        float total = 0, current = 0;
        BSTR status = nullptr;
        VARIANT_BOOL done = VARIANT_FALSE;
        job.getProgress(&total, &current, &status, &done);
        SysFreeString(status);
        if (done)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    VARIANT_BOOL failed = VARIANT_TRUE;
    BSTR text = nullptr;
    job.getResult(&failed, &text);
    message = core::BstrToUtf8(text);
    SysFreeString(text);
    return !failed;
}
