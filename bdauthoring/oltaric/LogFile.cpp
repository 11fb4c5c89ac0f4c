// LogFile: one stdio file opened per job, written line by line.
#include "LogFile.h"

namespace oltaric {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void LogFile::Close() {
    std::lock_guard lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool LogFile::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void LogFile::Write(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!file_ || text.empty())
        return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

} // namespace oltaric
