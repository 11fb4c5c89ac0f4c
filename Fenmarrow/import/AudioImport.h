// ImportAudio: an audio file decoded by the audio engine through the import filter that takes it,
// into a new clip object wrapped in the timeline engine's audio source. The decoding task runs in
// the progress dialog; a cancel gives no source and no message, every failure (no filter, refused
// open, a rate of 0 or a channel count other than 1 or 2, a task that did not start or ended with
// an error, no decoded audio) gives the audio format message.
#pragma once

#include "ImportServices.h"

#include "core/ComPtr.h"
#include "ravelin/Ravelin.h"

namespace fenmarrow {

// `clip`, when given, receives the new clip object (the audio source reads it through IAudioBuffer).
ComPtr<ITimelineSource> ImportAudio(const std::string& path, const ImportServices& services,
                                    ComPtr<IAudioClip>* clip = nullptr);

} // namespace fenmarrow
