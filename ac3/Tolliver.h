// The AC-3 library's exported functions: frame header information and the decoding of one frame
// to 16-bit stereo PCM. AC-3 blocks overlap, so a decoder carries the end of one frame into the
// next: AC3_SampleConvert keeps one decoder per calling thread (consecutive frames of one stream
// on one thread decode seamlessly, and threads never share state); a filter that decodes one
// stream per instance holds its own decoder through AC3_CreateDecoder.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define TOLLIVER_EXPORT __attribute__((visibility("default")))

// Bytes of decoded output per frame: 6 blocks x 256 sample frames x 2 channels x 16 bits.
enum { AC3_OUTPUT_BYTES = 6144, AC3_MAX_FRAME_BYTES = 3840 };

// Reads the five header bytes of a frame. 1 with *frameBytes and *sampleRate filled; 0 for a
// header without the sync word (*sampleRate = 0), with the reserved rate code (*sampleRate = 0) or
// with a frame-size code above 37.
TOLLIVER_EXPORT int AC3_GetAudioInfo(int* frameBytes, int* sampleRate, const unsigned char* header);

// Decodes one frame of `length` bytes into `out` (AC3_OUTPUT_BYTES bytes, interleaved left, right).
// 1 only when the whole frame decoded and both of its CRC words check; 0 otherwise. *outBytes is
// left alone when the frame does not start with the sync word or has the reserved rate code, is
// 0 when a block failed to decode and AC3_OUTPUT_BYTES when every block decoded (also when a CRC
// failed: the samples are then kept but the result is 0).
TOLLIVER_EXPORT int AC3_SampleConvert(short* out, int* outBytes, const unsigned char* frame, int length);

// A decoder of its own (null when out of memory); AC3_DecodeFrame is AC3_SampleConvert on it.
// AC3_ResetDecoder forgets the overlap of the previous frame (after a discontinuity).
typedef struct Ac3Decoder Ac3Decoder;
TOLLIVER_EXPORT Ac3Decoder* AC3_CreateDecoder(void);
TOLLIVER_EXPORT void AC3_ResetDecoder(Ac3Decoder* decoder);
TOLLIVER_EXPORT void AC3_DestroyDecoder(Ac3Decoder* decoder);
TOLLIVER_EXPORT int AC3_DecodeFrame(Ac3Decoder* decoder, short* out, int* outBytes,
                                    const unsigned char* frame, int length);

#ifdef __cplusplus
}
#endif
