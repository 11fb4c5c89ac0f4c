// Test helpers: fixture trees, and independent looks at an image (libudfread walk with
// SHA-256, udfinfo, the Python descriptor reader).
#pragma once

#include <QJsonObject>

#include <cstdint>
#include <map>
#include <string>

namespace udftest {

struct FileFacts {
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const FileFacts&) const = default;
};

// Every file below the image's root, by path ("/BDMV/index.bdmv"), read through libudfread;
// directories appear with size 0 and sha "dir". Empty on failure to open.
std::map<std::string, FileFacts> WalkWithUdfread(const std::string& image);
// The same for folders on disk, each folder named as the image's root child.
std::map<std::string, FileFacts> WalkFolders(const std::map<std::string, std::string>& rootChildren);

// Runs a shell command, returns its standard output; `status` gets the exit code.
std::string Run(const std::string& command, int* status = nullptr);
// udfinfo's key=value lines (layout lines under "layout", one per line).
std::map<std::string, std::string> UdfInfo(const std::string& image);
// The independent reader's summary.
QJsonObject CheckImage(const std::string& image);

void WriteFile(const std::string& path, std::uint64_t size, unsigned seed);
std::string ShellQuote(const std::string& s);

} // namespace udftest
