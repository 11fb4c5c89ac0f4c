// Shared helpers of the video DVD source's tests.
#include "DvdSourceFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace dvdsource_test {

std::string Bin(const char* name) {
    return (dvdtest::BinDir() / name).string();
}

void RegisterFilterLibrary() {
    static const int status = std::system((Quote(Bin("regsvr")) + " -s " + Quote(Bin("libWexbridge.so"))).c_str());
    ASSERT_EQ(status, 0);
}

const fs::path& SourceDisc() {
    static const fs::path dir = dvdtest::BuiltOnce(DVD_SOURCE_FIXTURE_SCRIPT, "dvd-source-disc");
    return dir;
}

const fs::path& LateSubtitleDisc() {
    static const fs::path dir = dvdtest::BuiltOnce(DVD_SOURCE_FIXTURE_SCRIPT, "dvd-source-late-subtitle-disc", "20 14 17");
    return dir;
}

const fs::path& ReaderDisc() {
    static const fs::path dir = dvdtest::BuiltOnce(DVD_TEST_SCRIPT, "dvd-source-reader-disc");
    return dir;
}

} // namespace dvdsource_test
