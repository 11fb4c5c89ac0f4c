// The command-line transfer: the files named on the command line go from the computer source to
// the target of the send-to display name, with only the task list shown.
#pragma once

#include <string>
#include <vector>

// Paths that exist, made absolute, in order; the others are skipped.
std::vector<std::string> ExistingFiles(const std::vector<std::string>& files);

// Runs the transfer through the process's user interface and returns the exit code: 0 when every
// existing file was transferred; 1 after "No se pueden enviar los archivos a %s." for an unknown
// target, or after a failed file (one line per failure on standard error, and the error box with
// them stays up until the user acknowledges it); 130 or 143 when SIGINT or SIGTERM cancelled the
// transfer (the partial files are deleted).
int RunSendTo(const std::string& deviceName, const std::vector<std::string>& files);
