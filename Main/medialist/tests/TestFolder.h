// Scratch folders for the media-list tests, and a shell command's output.
#pragma once

#include <string>

namespace medialist::test {

// A new empty folder under the test data folder.
std::string MakeFolder(const std::string& name);
// Creates a file with some bytes, its modification time set by `touch -d` when `when` is given.
void MakeFile(const std::string& path, const std::string& when = "");
// Standard output of a shell command run by the test (trailing newline removed).
std::string Shell(const std::string& command);

} // namespace medialist::test
