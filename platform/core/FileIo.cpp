// Positioned reads of local files (pread).
#include "core/FileIo.h"

#include <cerrno>
#include <unistd.h>

namespace core {

bool ReadFileAt(int fd, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t got = 0;
    bool ok = true;
    while (got < size) {
        ssize_t n = ::pread(fd, out + got, size - got, off_t(offset + std::int64_t(got)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    *done = got;
    return ok;
}

} // namespace core
