// Encoding the menu still.
#include "MenuStill.h"

#include "ByteSink.h"
#include "EncoderPresets.h"
#include "Muxer.h"
#include "VideoEncoder.h"
#include "VideoScaler.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

namespace discengines {

std::string WriteMenuStill(const QImage& pictureIn, bool ntsc, const std::string& path) {
    const AVRational fps = ntsc ? AVRational{30000, 1001} : AVRational{25, 1};
    const int frames = ntsc ? 30 : 25;
    const QImage picture = pictureIn.convertToFormat(QImage::Format_RGB32);
    codecs::VideoEncoderSettings settings = codecs::Mpeg2VideoPreset(4, 6000, fps);
    settings.frameRate = fps;
    settings.closedGop = true;
    // A still has nothing to predict from both sides, and a few threads encode its 25 or 30
    // frames sooner than many whose start and hand-over cost more than the frames themselves.
    settings.maxBFrames = 0;
    settings.threads = 2;
    codecs::VideoEncoder encoder;
    if (FAILED(encoder.Open(settings, picture.width(), picture.height(), fps)))
        return "no se puede abrir el codificador MPEG-2";
    codecs::FileByteSink sink;
    if (FAILED(sink.Open(path)))
        return "no se puede crear " + path;
    codecs::Muxer muxer;
    if (FAILED(muxer.Open("dvd", &sink)))
        return "no se puede abrir el multiplexor MPEG-2";
    const int stream = muxer.AddStream(encoder.Parameters().get(), encoder.Context()->framerate);
    if (stream < 0 || FAILED(muxer.Start()))
        return "el multiplexor MPEG-2 no acepta el vídeo";

    codecs::FramePtr frame = codecs::MakeFrame();
    frame->format = AV_PIX_FMT_BGRA; // QImage RGB32 is B, G, R, 0xFF in memory on little-endian
    frame->width = picture.width();
    frame->height = picture.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return "no hay memoria para el menú";
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame->data[0] + std::size_t(y) * frame->linesize[0], picture.constScanLine(y),
                    std::size_t(picture.width()) * 4);
    // The picture is converted to the encoder's format once, not for every frame.
    codecs::VideoScaler scaler;
    scaler.Configure(picture.width(), picture.height(), settings.pixelFormat);
    codecs::FramePtr still = codecs::MakeFrame();
    if (FAILED(scaler.Convert(frame.get(), still.get())))
        return "no se puede convertir el menú";
    frame = std::move(still);
    codecs::PacketPtr packet = codecs::MakePacket();
    auto drain = [&]() -> bool {
        while (encoder.ReceivePacket(packet.get()) == S_OK)
            if (FAILED(muxer.Write(stream, packet.get())))
                return false;
        return true;
    };
    const std::int64_t step = 10'000'000LL * fps.den / fps.num;
    for (int i = 0; i < frames; ++i) {
        frame->pts = i * step;
        if (FAILED(encoder.Encode(frame.get())) || !drain())
            return "no se puede codificar el menú";
    }
    if (FAILED(encoder.Finish()) || !drain() || FAILED(muxer.Finish()) || FAILED(sink.Close()))
        return "no se puede escribir " + path;
    return {};
}

} // namespace discengines
