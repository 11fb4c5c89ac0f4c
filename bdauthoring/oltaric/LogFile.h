// LogFile: the job's open text log (LogFile.txt, ErrorLog.txt). The worker opens it at the start
// of a job and closes it at every end; steps append whole lines through it. Writes to a closed
// log are dropped, never sent anywhere else. A mutex guards the file so a line is one write.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace oltaric {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Creates or truncates `path` for writing; false when it cannot be created.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // Appends the bytes exactly (no terminator); ignored while closed.
    void Write(std::string_view text);

private:
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

} // namespace oltaric
