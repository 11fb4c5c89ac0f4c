// The exports of the AC-3 library over liba52. A decoder owns one liba52 state, which carries
// the overlap of the inverse transform from frame to frame; AC3_SampleConvert uses one decoder
// per calling thread, so no state is shared between threads.
#include "Tolliver.h"

#include "FrameHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

extern "C" {
#include <a52dec/a52.h>
#include <a52dec/mm_accel.h>
}

struct Ac3Decoder {
    struct StateDeleter {
        void operator()(a52_state_t* s) const { a52_free(s); }
    };
    std::unique_ptr<a52_state_t, StateDeleter> state;
};

namespace {

std::int16_t ToPcm16(sample_t v) {
    double a = double(std::lround(double(v) * 32768.0));
    return std::int16_t(std::clamp(a, -32768.0, 32767.0));
}

bool EnsureState(Ac3Decoder* d) {
    if (!d->state)
        d->state.reset(a52_init(0));
    return d->state != nullptr;
}

int Decode(Ac3Decoder* d, short* out, int* outBytes, const unsigned char* frame, int length) {
    if (!d || !out || !outBytes || !frame || length < 7)
        return 0;
    tolliver::FrameInfo info = tolliver::ReadFrameInfo(frame);
    if (frame[0] != 0x0B || frame[1] != 0x77 || info.sampleRate == 0)
        return 0;
    std::memset(out, 0, AC3_OUTPUT_BYTES);
    *outBytes = 0;
    if (info.frameBytes == 0 || length < info.frameBytes)
        return 0;

    // The decoder reads ahead in whole words: give it a zero-padded copy of exactly one frame.
    alignas(16) std::uint8_t buffer[AC3_MAX_FRAME_BYTES + 64] = {};
    std::memcpy(buffer, frame, std::size_t(info.frameBytes));
    if (!EnsureState(d))
        return 0;
    int flags = 0, rate = 0, bitRate = 0;
    if (a52_syncinfo(buffer, &flags, &rate, &bitRate) != info.frameBytes)
        return 0;
    flags = A52_STEREO | A52_ADJUST_LEVEL;
    sample_t level = 1;
    if (a52_frame(d->state.get(), buffer, &flags, &level, 0) != 0)
        return 0;
    a52_dynrng(d->state.get(), nullptr, nullptr);

    // liba52 gives planar blocks of 256 samples per output channel; a mono result is one plane.
    int mode = flags & A52_CHANNEL_MASK;
    bool mono = mode == A52_MONO || mode == A52_CHANNEL1 || mode == A52_CHANNEL2;
    int planeOffset = (flags & A52_LFE) ? 256 : 0; // the LFE plane comes first when it is kept
    for (int block = 0; block < 6; ++block) {
        if (a52_block(d->state.get()) != 0) {
            std::memset(out, 0, AC3_OUTPUT_BYTES);
            d->state.reset(); // a half-decoded frame leaves the overlap undefined
            return 0;
        }
        const sample_t* s = a52_samples(d->state.get()) + planeOffset;
        short* dst = out + block * 512;
        for (int i = 0; i < 256; ++i) {
            dst[2 * i] = ToPcm16(s[i]);
            dst[2 * i + 1] = ToPcm16(mono ? s[i] : s[256 + i]);
        }
    }
    *outBytes = AC3_OUTPUT_BYTES;
    return tolliver::FrameCrcOk(buffer, info.frameBytes) ? 1 : 0;
}

} // namespace

extern "C" int AC3_GetAudioInfo(int* frameBytes, int* sampleRate, const unsigned char* header) {
    if (!frameBytes || !sampleRate || !header)
        return 0;
    tolliver::FrameInfo info = tolliver::ReadFrameInfo(header);
    *sampleRate = info.sampleRate;
    if (info.sampleRate == 0 || info.frameBytes == 0)
        return 0;
    *frameBytes = info.frameBytes;
    return 1;
}

extern "C" int AC3_SampleConvert(short* out, int* outBytes, const unsigned char* frame, int length) {
    thread_local Ac3Decoder decoder;
    return Decode(&decoder, out, outBytes, frame, length);
}

extern "C" Ac3Decoder* AC3_CreateDecoder(void) {
    return new (std::nothrow) Ac3Decoder;
}

extern "C" void AC3_ResetDecoder(Ac3Decoder* decoder) {
    if (decoder)
        decoder->state.reset();
}

extern "C" void AC3_DestroyDecoder(Ac3Decoder* decoder) {
    delete decoder;
}

extern "C" int AC3_DecodeFrame(Ac3Decoder* decoder, short* out, int* outBytes, const unsigned char* frame,
                               int length) {
    return Decode(decoder, out, outBytes, frame, length);
}
