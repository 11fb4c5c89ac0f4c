// Checking DVD titles.
#include "TitleCheck.h"

#include "ByteSource.h"
#include "Demuxer.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdio>

namespace discengines {
namespace {

bool SameRate(AVRational a, AVRational b) { return a.num > 0 && a.den > 0 && av_cmp_q(a, b) == 0; }

} // namespace

std::string CheckDvdTitle(const std::string& file, bool ntsc) {
    codecs::FileByteSource source;
    if (FAILED(source.Open(file)))
        return "no se puede abrir";
    codecs::Demuxer demuxer;
    if (FAILED(demuxer.Open(&source, codecs::DemuxFamily::ProgramStream)) ||
        std::string(demuxer.FormatName()) != "mpeg")
        return "no es un archivo MPEG-2 de programa (PS)";
    const int video = demuxer.BestStream(AVMEDIA_TYPE_VIDEO);
    if (video < 0)
        return "no contiene vídeo";
    const AVStream* v = demuxer.Stream(video);
    if (v->codecpar->codec_id != AV_CODEC_ID_MPEG2VIDEO)
        return "el vídeo no es MPEG-2";
    const int height = ntsc ? 480 : 576;
    const AVRational rate = ntsc ? AVRational{30000, 1001} : AVRational{25, 1};
    if (v->codecpar->width != 720 || v->codecpar->height != height ||
        !(SameRate(v->avg_frame_rate, rate) || SameRate(v->r_frame_rate, rate))) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "el vídeo es de %dx%d y no de 720x%d a %s imágenes por segundo (%s)",
                      v->codecpar->width, v->codecpar->height, height, ntsc ? "29,97" : "25", ntsc ? "NTSC" : "PAL");
        return reason;
    }
    for (int i = 0; i < demuxer.StreamCount(); ++i) {
        const AVStream* s = demuxer.Stream(i);
        if (s->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        switch (s->codecpar->codec_id) {
        case AV_CODEC_ID_AC3:
        case AV_CODEC_ID_MP1:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_PCM_DVD:
            break;
        default:
            return "el audio no es AC-3, MPEG ni LPCM";
        }
    }
    return {};
}

} // namespace discengines
