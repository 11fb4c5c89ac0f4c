// A stand-in for the audio engine's clip object: a local audio file decoded by FFmpeg into
// interleaved 32-bit float samples at the file's own rate and channel count, answering
// IAudioBuffer (format, length) and IAudioClip (per-column lowest and highest sample).
#pragma once

#include "ravelin/Ravelin.h"

#include <string>

namespace ravelin::tool {

// Decodes the first audio stream of the file. STG_E_FILENOTFOUND when it cannot be opened, E_FAIL
// when it has no audio or cannot be decoded.
HRESULT CreateDecodedAudioClip(const std::string& utf8Path, IUnknown** clip);

} // namespace ravelin::tool
