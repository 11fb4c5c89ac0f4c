// ClipReaders: the media of one timeline clip as the render engine reads it: the picture shown at
// a media time (in the composition's 32-bit format, through FrameReader), or the sound from a media sample frame
// on, converted to the group's rate and channels as 16-bit interleaved samples.
// One thread at a time; each reader owns its open file.
#pragma once

#include "AvPtr.h"
#include "AudioResampler.h"
#include "Decoder.h"
#include "Demuxer.h"
#include "ByteSource.h"
#include "editing/FrameReader.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace editing {

class VideoClipReader {
public:
    // S_FALSE when the file has no video stream (its clip then shows nothing).
    HRESULT Open(const std::string& path);
    bool HasVideo() const { return frames_.IsOpen(); }
    // The picture's display size (its pixel aspect applied); false when the file does not say.
    bool DisplaySize(int* width, int* height) const;
    // A still picture (a BMP, JPEG or PNG file): one frame, shown over the clip's whole interval.
    bool IsStill() const;
    // See FrameReader::BgrxPictureAt.
    HRESULT PictureAt(REFERENCE_TIME mediaTime, int width, int height, const std::uint32_t** pixels);

private:
    codecs::FileByteSource file_;
    codecs::Demuxer demuxer_;
    FrameReader frames_;
    int stream_ = -1;
};

class AudioClipReader {
public:
    // S_FALSE when the file has no audio stream (its clip then is silent).
    HRESULT Open(const std::string& path, int rate, int channels);
    bool HasAudio() const { return decoder_.IsOpen(); }
    // Adds `count` sample frames from media sample frame `first` on into `mix` (interleaved).
    HRESULT AddTo(LONGLONG first, long count, float gain, float* mix);

private:
    HRESULT SeekTo(LONGLONG first);
    HRESULT DecodeMore(); // S_FALSE at the end

    codecs::FileByteSource file_;
    codecs::Demuxer demuxer_;
    codecs::Decoder decoder_;
    codecs::AudioResampler resampler_;
    codecs::PacketPtr packet_ = codecs::MakePacket();
    int stream_ = -1;
    int rate_ = 0, channels_ = 0;
    std::deque<std::int16_t> buffer_; // interleaved, from frame bufferStart_ on
    LONGLONG bufferStart_ = 0;
    bool started_ = false, ended_ = false, drained_ = false;
};

} // namespace editing
