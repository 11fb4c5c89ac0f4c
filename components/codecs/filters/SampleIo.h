// Copies between media samples and FFmpeg packets and frames. Compressed samples carry the
// presentation time as their time (start = pts, stop = pts + duration), the decoding time as
// their media time (start = dts) and key frames as sync points; raw pictures are packed I420,
// raw sound interleaved 16-bit PCM.
#pragma once

#include "AvPtr.h"

#include "mediagraph/DeferredSample.h"

namespace codecs {

// VFW_E_BUFFER_OVERFLOW when the packet does not fit.
HRESULT PacketToSample(const AVPacket* pkt, IMediaSample* sample);
// The packet gets a copy of the data; time stamps in 100 ns (AV_NOPTS_VALUE when missing).
HRESULT SampleToPacket(IMediaSample* sample, AVPacket* pkt);

// A yuv420p picture into an I420 sample (times from pts and `duration`).
HRESULT FrameToSample(const AVFrame* frame, REFERENCE_TIME duration, IMediaSample* sample);
// The same, but where the sample can hold it (IDeferredSample) the picture stays in the frame's
// buffers, referenced, until someone asks for the sample's bytes.
HRESULT HandFrameToSample(const AVFrame* frame, REFERENCE_TIME duration, IMediaSample* sample);
// An I420 sample of width x height into a new yuv420p frame (pts from the sample's start).
HRESULT SampleToFrame(IMediaSample* sample, int width, int height, AVFrame* frame);
// The same picture without a copy, read-only: the producer's picture when the sample still holds
// it (HandFrameToSample), else planes pointing into the sample, which the frame holds until its
// last reference goes. For consumers that copy what they keep before the sample's allocator
// needs the buffer back.
HRESULT WrapSampleAsFrame(IMediaSample* sample, int width, int height, AVFrame* frame);

// The times and flags of a raw (uncompressed) sample: from `pts` (100 ns) for `duration`, no
// times when pts is AV_NOPTS_VALUE, no media time, every sample a sync point.
void SetRawSampleTimes(IMediaSample* sample, std::int64_t pts, REFERENCE_TIME duration);

// Interleaved s16 audio into a PCM sample (times from pts and the sample count).
HRESULT PcmFrameToSample(const AVFrame* frame, IMediaSample* sample);
// A PCM sample into an s16 frame of `channels` channels at `rate`.
HRESULT PcmSampleToFrame(IMediaSample* sample, int rate, int channels, AVFrame* frame);

} // namespace codecs
