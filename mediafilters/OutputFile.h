// OutputFile: a file the writer filters create (replacing an existing one) and write in order,
// reporting every failed write, seek or close (full disk, read-only target) as an HRESULT.
// Used by one filter on its streaming and control threads, which the renderer base serialises.
#pragma once

#include "core/HResult.h"

#include <string>

namespace wexbridge {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates or truncates the file (UTF-16 name). E_FAIL when it cannot be created.
    HRESULT Create(const std::u16string& name);
    bool IsOpen() const { return fd_ >= 0; }
    // Writes all bytes at the current end; STG_E_MEDIUMFULL for a full disk, else STG_E_WRITEFAULT.
    // Every few MiB the system is asked to start writing the new bytes out.
    HRESULT Write(const void* data, std::size_t size);
    // Writes at an absolute offset without moving the end of the file.
    HRESULT WriteAt(unsigned long long offset, const void* data, std::size_t size);
    // Closes the file; a failure of the final flush is reported.
    HRESULT Close();
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
    unsigned long long end_ = 0;     // bytes written by Write
    unsigned long long flushed_ = 0; // of those, the ones whose writeback was asked for
};

} // namespace wexbridge
