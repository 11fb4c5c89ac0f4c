// The help file name beside the executable.
#include "HelpFile.h"

#include <gtest/gtest.h>

TEST(HelpFile, ExtensionOfTheFileNameOnly) {
    const struct {
        const char* exe;
        const char* pdf;
    } cases[] = {
        {"/opt/suite/bin/Sarvodan", "/opt/suite/bin/Sarvodan.pdf"},
        {"/home/u/.local/bin/Sarvodan", "/home/u/.local/bin/Sarvodan.pdf"},
        {"/opt/v1.2/Sarvodan.bin", "/opt/v1.2/Sarvodan.pdf"},
        {"/opt/.hidden", "/opt/.hidden.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpFilePath(c.exe, ".pdf"), c.pdf);
}
