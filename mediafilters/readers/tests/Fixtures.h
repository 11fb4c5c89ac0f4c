// Fixtures of the reader tests, made once per test run under SUITE_TEST_DATA by a script of this
// folder (into a temporary folder, then renamed into place, so parallel cases never see half a
// fixture), and a helper to run shell commands.
#pragma once

#include <filesystem>
#include <string>

namespace readertest {

// The folder `name` under the test data folder, made by running `script OUTDIR` when missing.
// Empty when the script failed.
std::filesystem::path EnsureFixture(const std::string& name, const std::string& script);
// The folder of this module's test scripts.
std::filesystem::path ScriptDir();
// Runs a shell command; its standard output, and its exit status in *status.
std::string Run(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& s);
// The whole file, or the bytes [offset, offset + count).
std::string ReadBytes(const std::filesystem::path& file, std::uint64_t offset = 0, std::uint64_t count = ~0ull);

} // namespace readertest
