// What the video DVD source's tests share: shell commands, the filter library registered in the
// test's registry store, and the test discs made once per run.
#pragma once

#include <filesystem>
#include <string>

namespace dvdsource_test {

// A shell command's standard output, its exit status in *status.
std::string Run(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& s);
std::string Bin(const char* name);
// The filter library (VOB reader, AC-3 decoder) registered in this process's registry store,
// which the programs it starts share. Fails the test when it cannot be.
void RegisterFilterLibrary();
// The source's test disc: one 12 s title with AC-3 and MP2 audio and one subtitle stream
// ("dvd" folder and "DVD.iso", label MOVIE_01); its "stamp" file exists once it was built.
const std::filesystem::path& SourceDisc();
// The navigation reader's test disc ("dvd" and "test.iso"): its second set has no subpictures.
const std::filesystem::path& ReaderDisc();

} // namespace dvdsource_test
