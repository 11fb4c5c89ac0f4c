// What the video DVD source's tests share beyond the DVD tests' helpers (TestUtil.h): the filter
// library registered in the test's registry store, and the two test discs made once per run.
#pragma once

#include "TestUtil.h"

#include <filesystem>
#include <string>

namespace dvdsource_test {

using dvdtest::Quote;
using dvdtest::RunCommand;
std::string Bin(const char* name);
// The filter library (VOB reader, AC-3 decoder) registered in this process's registry store,
// which the programs it starts share. Fails the test when it cannot be.
void RegisterFilterLibrary();
// The source's test disc: one 12 s title with AC-3 and MP2 audio and one subtitle stream
// ("dvd" folder and "DVD.iso", label MOVIE_01); its "stamp" file exists once it was built.
const std::filesystem::path& SourceDisc();
// The same disc 20 s long with the subtitle box only from 14 s to 17 s, beyond what the
// demultiplexer probes at the start of the title.
const std::filesystem::path& LateSubtitleDisc();
// The navigation reader's test disc ("dvd" and "test.iso"): its second set has no subpictures.
const std::filesystem::path& ReaderDisc();

} // namespace dvdsource_test
