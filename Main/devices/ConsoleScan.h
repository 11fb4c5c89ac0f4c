// Finding the handheld console: the first removable volume, in mount order, whose root holds a
// folder named "PSP" (any case). Its "VIDEO" and "MUSIC" folders (an existing entry of any case,
// else those names) receive the transfers; they need not exist for the console to count as
// connected.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ConsoleFolders {
    std::string root;
    std::string video;
    std::string music;
};

std::optional<ConsoleFolders> FindHandheldConsole(const std::vector<std::string>& mountPoints);

// Where the candidate volumes come from: the removable volumes of the mount table unless a test
// set its own list. Set before the devices are made.
using ConsoleMountSource = std::function<std::vector<std::string>()>;
void SetConsoleMountSource(ConsoleMountSource source);
std::vector<std::string> ConsoleMountCandidates();
