// Positioned reads of local files by descriptor, for the file readers of the platform and the
// components: one loop that retries interrupted calls and stops at the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// Reads from `fd` at `offset` until `size` bytes are in `buffer` or the file ends. *done gets the
// bytes read, also when a read fails. False when a read fails (errno tells why).
bool ReadFileAt(int fd, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done);

} // namespace core
