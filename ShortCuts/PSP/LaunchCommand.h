// What the launcher hands the main program: the send-to flag naming the handheld-console target,
// followed by its own arguments unchanged.
#pragma once

#include <string>
#include <vector>

namespace quibbin {

// The main program's file name; it is installed beside the launcher.
inline constexpr const char* kMainProgram = "Sarvodan";
// Display name of the main program's handheld-console target, which it matches exactly.
inline constexpr const char* kTargetName = "Quibbin";

// The main program's arguments: "-sendto=<target>" and then every one of ours, in order.
std::vector<std::string> BuildArguments(int argc, const char* const* argv);

// Starts the main program beside our own executable and lets it run on its own. Nothing is
// reported when it cannot be started.
void LaunchMainProgram(const std::vector<std::string>& args);

} // namespace quibbin
