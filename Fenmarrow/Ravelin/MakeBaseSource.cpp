// make-base-source OUT: writes the timeline engine's base source, one second of 64x48 black at
// 25 fps, WMV2 in ASF, through the codec engine's encoder and multiplexer. Run at build time; the
// file is written aside and renamed when complete.
#include "ByteSink.h"
#include "Muxer.h"
#include "VideoEncoder.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

int Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "make-base-source: %s falló (0x%08X)\n", what, unsigned(hr));
    return 1;
}

HRESULT Drain(codecs::VideoEncoder& encoder, codecs::Muxer& muxer, int stream) {
    codecs::PacketPtr pkt = codecs::MakePacket();
    for (;;) {
        HRESULT hr = encoder.ReceivePacket(pkt.get());
        if (hr != S_OK)
            return FAILED(hr) ? hr : S_OK;
        hr = muxer.Write(stream, pkt.get());
        av_packet_unref(pkt.get());
        if (FAILED(hr))
            return hr;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: make-base-source SALIDA.wmv\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string tmp = out + ".tmp" + std::to_string(::getpid());
    constexpr int kWidth = 64, kHeight = 48, kFrames = 25;
    codecs::VideoEncoderSettings settings;
    settings.codec = "wmv2";
    settings.bitRate = 100000;
    settings.frameRate = {25, 1};
    codecs::VideoEncoder encoder;
    HRESULT hr = encoder.Open(settings, kWidth, kHeight, {25, 1});
    if (FAILED(hr))
        return Fail("VideoEncoder::Open", hr);
    codecs::FileByteSink sink;
    if (FAILED(hr = sink.Open(tmp)))
        return Fail(("abrir " + tmp).c_str(), hr);
    codecs::Muxer muxer;
    int stream = -1;
    auto failed = [&](const char* what, HRESULT h) {
        sink.Close();
        ::unlink(tmp.c_str());
        return Fail(what, h);
    };
    if (FAILED(hr = muxer.Open("asf", &sink)))
        return failed("Muxer::Open", hr);
    codecs::CodecParametersPtr params = encoder.Parameters();
    stream = muxer.AddStream(params.get(), {25, 1});
    if (stream < 0)
        return failed("Muxer::AddStream", HRESULT(stream));
    if (FAILED(hr = muxer.Start()))
        return failed("Muxer::Start", hr);
    codecs::FramePtr frame = codecs::MakeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return failed("av_frame_get_buffer", E_OUTOFMEMORY);
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane ? kHeight / 2 : kHeight, cols = plane ? kWidth / 2 : kWidth;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = plane ? 128 : 16;
    }
    for (int i = 0; i < kFrames; ++i) {
        frame->pts = std::int64_t(i) * 400000; // 100-ns units at 25 fps
        if (FAILED(hr = encoder.Encode(frame.get())) || FAILED(hr = Drain(encoder, muxer, stream)))
            return failed("VideoEncoder::Encode", hr);
    }
    if (FAILED(hr = encoder.Finish()) || FAILED(hr = Drain(encoder, muxer, stream)))
        return failed("VideoEncoder::Finish", hr);
    if (FAILED(hr = muxer.Finish()))
        return failed("Muxer::Finish", hr);
    if (FAILED(hr = sink.Close()))
        return failed("cerrar el archivo", hr);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return Fail(("renombrar " + out).c_str(), E_FAIL);
    }
    return 0;
}
