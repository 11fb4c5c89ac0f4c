// The command-line transfer: the files named on the command line go from the computer source to
// the target of the send-to display name, with only the task list shown.
#pragma once

#include <string>
#include <vector>

// Paths that exist, made absolute, in order; the others are skipped.
std::vector<std::string> ExistingFiles(const std::vector<std::string>& files);

// Runs the transfer through the process's user interface and returns the exit code: 0 when the
// target took the files, 1 after "No se pueden enviar los archivos a %s." for an unknown target.
int RunSendTo(const std::string& deviceName, const std::vector<std::string>& files);
