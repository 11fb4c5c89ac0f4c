// The encoder's "be" interface, our own thin layer over libmp3lame: a configuration record,
// a stream per MP3 file, chunks of interleaved 16-bit samples in and MP3 bytes out, and the
// rewrite of the file's information frame after the stream is closed.
//
// Call sequence: beInitStream -> beEncodeChunk ... -> beDeinitStream -> beCloseStream ->
// beWriteVBRHeader(file). The information frame of a closed stream waits for beWriteVBRHeader on
// the thread that closed it, so writers on different threads never see each other's tag.
#pragma once

#include "core/Types.h"

namespace wexbridge {

using BE_ERR = DWORD;
constexpr BE_ERR BE_ERR_SUCCESSFUL = 0;
constexpr BE_ERR BE_ERR_INVALID_FORMAT = 1;
constexpr BE_ERR BE_ERR_INVALID_FORMAT_PARAMETERS = 2;
constexpr BE_ERR BE_ERR_NO_MORE_HANDLES = 3;
constexpr BE_ERR BE_ERR_INVALID_HANDLE = 4;
constexpr BE_ERR BE_ERR_BUFFER_TOO_SMALL = 5;

constexpr DWORD BE_CONFIG_LAME = 256;
constexpr DWORD BE_MP3_MODE_STEREO = 0;
constexpr DWORD BE_MP3_MODE_JSTEREO = 1;
constexpr DWORD BE_MP3_MODE_DUALCHANNEL = 2;
constexpr DWORD BE_MP3_MODE_MONO = 3;
// MPEG version: let the encoder choose it from the sample rate (MPEG-1 at 32 kHz and above,
// MPEG-2 or 2.5 below), or require one.
constexpr DWORD MPEG_VERSION_AUTO = 0xFFFFFFFF;
constexpr DWORD MPEG1 = 1;
constexpr DWORD MPEG2 = 0;

// The LAME configuration (structure version 1).
struct BE_CONFIG {
    DWORD dwConfig = BE_CONFIG_LAME;
    DWORD dwStructVersion = 1;
    DWORD dwStructSize = sizeof(BE_CONFIG);
    DWORD dwSampleRate = 44100;
    DWORD dwReSampleRate = 0; // 0: no resampling
    LONG nMode = LONG(BE_MP3_MODE_STEREO);
    DWORD dwBitrate = 128; // kbit/s
    DWORD dwMaxBitrate = 0;
    LONG nPreset = -1; // none
    DWORD dwMpegVersion = MPEG_VERSION_AUTO;
    DWORD dwPsyModel = 0;
    DWORD dwEmphasis = 0;
    BOOL bPrivate = FALSE;
    BOOL bCRC = FALSE;
    BOOL bCopyright = FALSE;
    BOOL bOriginal = TRUE;
    BOOL bWriteVBRHeader = TRUE;
    BOOL bEnableVBR = FALSE;
    int nVBRQuality = 0;
};

struct BE_VERSION {
    BYTE byDLLMajorVersion = 0, byDLLMinorVersion = 0;
    BYTE byMajorVersion = 0, byMinorVersion = 0;
};

struct BeStream;
using HBE_STREAM = BeStream*;

// samples: 16-bit values per chunk (all channels); bufferSize: bytes the output buffer needs.
BE_ERR beInitStream(const BE_CONFIG* config, DWORD* samples, DWORD* bufferSize, HBE_STREAM* stream);
// Encodes `samples` 16-bit values (at most a chunk; fewer for the last one) into `out`.
BE_ERR beEncodeChunk(HBE_STREAM stream, DWORD samples, const SHORT* pcm, BYTE* out, DWORD* outBytes);
BE_ERR beDeinitStream(HBE_STREAM stream, BYTE* out, DWORD* outBytes);
BE_ERR beCloseStream(HBE_STREAM stream);
void beVersion(BE_VERSION* version);
// Rewrites the information frame at the start of `fileName` for the stream this thread closed last.
BE_ERR beWriteVBRHeader(const char* fileName);
// The same for a stream that is still open; closes it.
BE_ERR beWriteInfoTag(HBE_STREAM stream, const char* fileName);

} // namespace wexbridge
