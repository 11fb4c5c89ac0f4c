// Fixture files of the test programs: each module's folder under the suite's test data, files
// made by a command under a private name and renamed (so parallel test processes never see half a
// file), and the standard output of a command.
#pragma once

#include <filesystem>
#include <string>

namespace suitetest {

// $SUITE_TEST_DATA/<module> (else the system's temporary folder's suite-testdata/<module>), created.
std::filesystem::path FixtureFolder(const std::string& module);

// Runs `command` with a private temporary name beside `path` appended (quoted), then renames the
// result to `path`; throws std::runtime_error naming the command when it fails.
void MakeFixture(const std::filesystem::path& path, const std::string& command);

// What `command` writes to its standard output (empty when it cannot be started).
std::string CommandOutput(const std::string& command);

} // namespace suitetest
