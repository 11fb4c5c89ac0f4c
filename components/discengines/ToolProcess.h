// Running an outside tool (genisoimage) for a job: started with an argument list through the
// system layer, never a shell; its messages go to a log file that is read for "NN.NN% done"
// progress lines while it runs; on cancel it gets SIGTERM, then SIGKILL after a grace period.
#pragma once

#include "EngineJob.h"

#include "system/Process.h"

#include <functional>
#include <string>
#include <vector>

namespace discengines {

// The program's full path from $PATH, or empty.
std::string FindProgram(const std::string& name);

// The last "NN.NN% done" of a log text as a fraction, or -1.
float LastPercentDone(const std::string& log);

// Reads a fraction 0 to 1 from the log text so far, or -1 when it tells nothing yet.
using LogProgress = std::function<float(const std::string& log)>;

// Runs the tool to its end. Fails with the tool's last message on a non-zero exit, with the
// cancel message after a cancel. `onProgress` receives fractions 0 to 1 as `parse` reads them
// from the log. `files` redirects the tool's standard streams (its messages to `logPath`, for a
// tool that writes them to stderr).
JobOutcome RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                   JobControl& job, const std::function<void(float)>& onProgress, const sys::StdioFiles& files = {},
                   const LogProgress& parse = LastPercentDone);

} // namespace discengines
