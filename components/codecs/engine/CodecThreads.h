// How many threads a codec context gets: the caller's number, or, when it leaves the choice to
// the codec (0), SUITE_CODEC_THREADS when that is set to a positive number. The thread checker's
// runs set it to 1, since FFmpeg's own codec threads are not instrumented.
#pragma once

namespace codecs {

int CodecThreads(int requested);

} // namespace codecs
