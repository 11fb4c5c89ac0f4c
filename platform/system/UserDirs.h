// Reader of the XDG user folder list ($XDG_CONFIG_HOME/user-dirs.dirs): lines such as
// XDG_VIDEOS_DIR="$HOME/Videos", each path absolute or relative to $HOME.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sys {

// Parses the file's text into name → absolute path ("XDG_MUSIC_DIR" → "/home/ann/Music").
// Comments, blank lines and entries that are neither absolute nor under $HOME are skipped;
// `home` replaces a leading $HOME (or ${HOME}).
std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home);

} // namespace sys
