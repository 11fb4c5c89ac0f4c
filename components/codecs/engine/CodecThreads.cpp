// Codec thread count with the environment's override.
#include "CodecThreads.h"

#include <cstdlib>

namespace codecs {

int CodecThreads(int requested) {
    if (requested != 0)
        return requested;
    if (const char* text = std::getenv("SUITE_CODEC_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n > 0 && n <= 64)
            return int(n);
    }
    return 0;
}

} // namespace codecs
