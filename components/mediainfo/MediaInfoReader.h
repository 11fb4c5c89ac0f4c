// MediaInfoReader: what the media-information object reports about one local file, read with
// libavformat/libavcodec (opened through the engine's hardened demuxer, any container) and the
// thumbnail scaled with libswscale. One thread at a time.
#pragma once

#include "ByteSource.h"
#include "Demuxer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mediainfo {

class MediaInfoReader {
public:
    // STG_E_FILENOTFOUND, or the demuxer's error when the file cannot be examined.
    HRESULT Open(const std::string& utf8Path);
    bool IsOpen() const { return demuxer_.IsOpen(); }

    double DurationSeconds() const;
    bool HasVideo() const { return video_ >= 0; }
    bool HasAudio() const { return audio_ >= 0; }
    // E_FAIL without the stream.
    HRESULT VideoSize(int* width, int* height) const;
    HRESULT FrameRate(double* fps) const;
    // Bits per sample: the stored depth of PCM, 16 for compressed audio (what its decoder delivers).
    HRESULT AudioFormat(int* rate, int* channels, int* bits) const;
    // The first picture at or after `seconds` (the last one when the file ends earlier), scaled to
    // width x height, as a packed bitmap: BITMAPINFOHEADER then bottom-up BGR rows.
    HRESULT Thumbnail(double seconds, int width, int height, std::vector<std::uint8_t>* bitmap);

private:
    // What one decoding run showed.
    struct DecodeRun {
        bool reached = false; // a picture at or after the target came
        // The run shows its picture is the right one: a key picture came out, and then (or it
        // was) one before the target, so every picture from there on was decoded; past the end,
        // a key picture came out.
        bool settled = false;
        bool counted = false; // packets without presentation times: the decoder counts pictures
    };
    HRESULT DecodeAt(REFERENCE_TIME target, REFERENCE_TIME seekTo, bool skipEarlier, AVFrame* best, DecodeRun* run);
    HRESULT DecodeSettled(REFERENCE_TIME target, bool skipEarlier, AVFrame* best, DecodeRun* run);
    // The first picture at or after `target`, or the last one.
    HRESULT DecodePicture(REFERENCE_TIME target, AVFrame* best, bool* counted);
    // The decoder's time of the stream's first picture (found once).
    REFERENCE_TIME FirstPictureTime();

    codecs::FileByteSource source_;
    codecs::Demuxer demuxer_;
    int video_ = -1;
    int audio_ = -1;
    REFERENCE_TIME firstPicture_ = -1; // not yet found
};

// The packed bitmap's header and rows for a BGR24 top-down picture (exposed for the tests).
std::vector<std::uint8_t> PackBitmap(const std::uint8_t* bgrTopDown, int stride, int width, int height);

} // namespace mediainfo
