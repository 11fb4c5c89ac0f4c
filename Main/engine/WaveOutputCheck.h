// The finish check of a WAV output without a decoder: a finished RIFF WAVE file of linear PCM or
// float samples decodes exactly when its header is whole and its sizes account for the file, so
// the chunks are walked within the file's length and every size is checked against it. Other WAV
// kinds (compressed, extensible) are left to the media-information object.
#pragma once

#include <string>

enum class WaveOutputState {
    NotPlainWave, // not a PCM or float RIFF WAVE file: ask a decoder
    Whole,        // header complete, whole sample frames, sizes match the file
    Damaged,      // a PCM or float WAVE file whose sizes or format do not hold
};

WaveOutputState CheckWaveOutput(const std::string& path);
