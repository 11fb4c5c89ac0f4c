// Starting or activating a companion program (the cover design program, the video editor).
// Each companion listens on a per-user local socket named after its main window class
// (ui::CompanionListener); a running one is asked through it to come to the front and is handed
// the path. Otherwise the program
// beside our own executable is started with the path as its one argument.
#pragma once

#include <string>

struct CompanionInfo {
    const char* program;     // file name beside the main program
    const char* windowClass; // the class its main window registers
    bool emptyArgument;      // started with an empty argument when there is no path
};

inline constexpr CompanionInfo kKelvoryCompanion{"Kelvory", "Kelvory:{51F4AC79-8F16-484e-8093-B81C41AD271F}", true};
inline constexpr CompanionInfo kFenmarrowCompanion{"Fenmarrow", "Fenmarrow:{C581044D-54CF-4630-A4EA-29EC018E4AFF}",
                                                   false};

// Activates the running companion or starts the one in `programDir` (the folder of our own
// executable when empty). False when neither worked. After a start the wait cursor stays until
// the companion listens or kWaitLimitMs has passed, checked every 500 ms from the event loop.
bool OpenCompanion(const CompanionInfo& companion, const std::string& path, const std::string& programDir = {});

// Whether a running companion listens now.
bool CompanionRunning(const CompanionInfo& companion);

inline constexpr int kCompanionWaitLimitMs = 30000;
