// The gallery's editor window: the time ruler, the multitrack view over a timeline script with the
// rack beside it (its buddy, one strip per track, following the view's scroll) and the media list
// of a folder underneath. A file dragged from the list onto the view is printed as
// "AddFileRequest PATH".
#pragma once

#include <QWidget>

#include <string>

namespace gallery {

// Builds the window over the script's timeline; null with a reason when the script cannot be
// built or a control cannot be made.
QWidget* MakeEditorWindow(const std::string& script, const std::string& folder, std::string& error);

} // namespace gallery
