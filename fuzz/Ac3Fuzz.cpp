// Fuzz target of the AC-3 library: frame information at every offset and the decoding of what
// follows each sync word, with the length the input gives, through one decoder as a stream.
#include "Tolliver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static short out[AC3_OUTPUT_BYTES / 2];
    Ac3Decoder* decoder = AC3_CreateDecoder();
    for (std::size_t i = 0; i + 5 <= size; ++i) {
        int bytes = 0, rate = 0;
        if (!AC3_GetAudioInfo(&bytes, &rate, data + i))
            continue;
        int length = int(size - i);
        int outBytes = 0;
        AC3_DecodeFrame(decoder, out, &outBytes, data + i, length);
        AC3_SampleConvert(out, &outBytes, data + i, length < bytes ? length : bytes);
    }
    AC3_DestroyDecoder(decoder);
    return 0;
}
