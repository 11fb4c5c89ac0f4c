// The notice that a program of the suite the user asked for (the cover designer, the video
// editor, the help file) is not there, in the missing-component dialog, instead of nothing.
#pragma once

#include "CompanionLauncher.h"

#include <string>

class QWidget;

// The notice's text for a missing program or file (`what`, e.g. "Kelvory").
std::string MissingProgramText(const std::string& what);

// Shows the notice modally over `parent`.
void ShowMissingProgram(QWidget* parent, const std::string& what);

// OpenCompanion; when it fails, the notice names the companion. False when it failed.
bool OpenCompanionOrTell(QWidget* parent, const CompanionInfo& companion, const std::string& path,
                         const std::string& programDir = {});
