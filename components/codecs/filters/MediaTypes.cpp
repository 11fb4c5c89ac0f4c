// Media types of the codec components and their FFmpeg parameters.
#include "MediaTypes.h"

#include "CodecParameters.h"

#include <cstring>

namespace codecs {

namespace {

// Subtypes of codecs the platform has no identifier for: the codec id in Data1.
constexpr GUID kCodecSubtypeBase = MakeGuid("{00000000-5A3C-4E2F-9B7D-4C4156434F44}");

struct SubtypeEntry {
    AVCodecID id;
    GUID subtype;
    std::uint32_t fourcc; // biCompression or wave format tag
};

const SubtypeEntry kSubtypes[] = {
    {AV_CODEC_ID_H264, MEDIASUBTYPE_H264, MakeFourCC('H', '2', '6', '4')},
    {AV_CODEC_ID_H264, MEDIASUBTYPE_AVC1, MakeFourCC('a', 'v', 'c', '1')},
    {AV_CODEC_ID_MPEG2VIDEO, MEDIASUBTYPE_MPEG2_VIDEO, 0},
    {AV_CODEC_ID_MPEG1VIDEO, MEDIASUBTYPE_MPEG1Payload, 0},
    {AV_CODEC_ID_MPEG4, MEDIASUBTYPE_MP4V, MakeFourCC('M', 'P', '4', 'V')},
    {AV_CODEC_ID_MPEG4, MEDIASUBTYPE_DX50, MakeFourCC('D', 'X', '5', '0')},
    {AV_CODEC_ID_MPEG4, MEDIASUBTYPE_DIVX, MakeFourCC('D', 'I', 'V', 'X')},
    {AV_CODEC_ID_MPEG4, MEDIASUBTYPE_XVID, MakeFourCC('X', 'V', 'I', 'D')},
    {AV_CODEC_ID_H263, MEDIASUBTYPE_H263, MakeFourCC('H', '2', '6', '3')},
    {AV_CODEC_ID_DVVIDEO, MEDIASUBTYPE_dvsd, MakeFourCC('d', 'v', 's', 'd')},
    {AV_CODEC_ID_WMV2, MEDIASUBTYPE_WMV2, MakeFourCC('W', 'M', 'V', '2')},
    {AV_CODEC_ID_MJPEG, MEDIASUBTYPE_MJPG, MakeFourCC('M', 'J', 'P', 'G')},
    {AV_CODEC_ID_AAC, MEDIASUBTYPE_RAW_AAC1, WAVE_FORMAT_RAW_AAC1},
    {AV_CODEC_ID_MP2, MEDIASUBTYPE_MPEG1AudioPayload, WAVE_FORMAT_MPEG},
    {AV_CODEC_ID_MP1, MEDIASUBTYPE_MPEG1AudioPayload, WAVE_FORMAT_MPEG},
    {AV_CODEC_ID_MP3, MEDIASUBTYPE_MP3, WAVE_FORMAT_MPEGLAYER3},
    {AV_CODEC_ID_AC3, MEDIASUBTYPE_DOLBY_AC3, WAVE_FORMAT_DOLBY_AC3},
    {AV_CODEC_ID_WMAV2, MEDIASUBTYPE_WMAUDIO2, WAVE_FORMAT_WMAUDIO2},
    {AV_CODEC_ID_PCM_DVD, MEDIASUBTYPE_DVD_LPCM_AUDIO, 0},
    {AV_CODEC_ID_DVD_SUBTITLE, MEDIASUBTYPE_DVD_SUBPICTURE, 0},
};

const SubtypeEntry* ById(AVCodecID id, std::uint32_t tag) {
    const SubtypeEntry* first = nullptr;
    for (const auto& e : kSubtypes)
        if (e.id == id) {
            if (tag && e.fourcc == tag)
                return &e;
            if (!first)
                first = &e;
        }
    return first;
}

AVCodecID IdFromSubtype(const GUID& subtype) {
    for (const auto& e : kSubtypes)
        if (e.subtype == subtype)
            return e.id;
    GUID base = subtype;
    base.Data1 = 0;
    if (base == kCodecSubtypeBase)
        return AVCodecID(subtype.Data1);
    return AV_CODEC_ID_NONE;
}

} // namespace

AVRational RateFromFrameDuration(REFERENCE_TIME d) {
    if (d <= 0)
        return {0, 1};
    // Frame durations are rounded to 100 ns: find the plain rate they came from (15, 29.97,
    // 12.5 ...) before falling back to the exact quotient.
    for (int den : {1, 1001, 2, 100}) {
        std::int64_t num = (std::int64_t(10'000'000) * den + d / 2) / d;
        AVRational r{int(num), den};
        if (num > 0 && std::llabs(FrameDurationFromRate(r) - d) <= 1) {
            av_reduce(&r.num, &r.den, r.num, r.den, 1 << 30);
            return r;
        }
    }
    AVRational r;
    av_reduce(&r.num, &r.den, 10'000'000, d, 1 << 30);
    return r;
}

REFERENCE_TIME FrameDurationFromRate(AVRational rate) {
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    return av_rescale(10'000'000, rate.den, rate.num);
}

mg::CMediaType CompressedType(const AVCodecParameters* p, AVRational frameRate) {
    const SubtypeEntry* e = ById(p->codec_id, p->codec_tag);
    GUID subtype = e ? e->subtype : kCodecSubtypeBase;
    if (!e)
        subtype.Data1 = DWORD(p->codec_id);
    bool video = p->codec_type == AVMEDIA_TYPE_VIDEO;
    if (p->codec_type == AVMEDIA_TYPE_SUBTITLE) {
        // DVD subpictures: a video subtype without a format block; the parameters ride along.
        mg::CMediaType mt(MEDIATYPE_Video, subtype);
        mt.SetVariableSize();
        mt.SetFormatType(FORMAT_None);
        ComPtr<ICodecParameters> holder = core::MakeCom<CCodecParameters>(p, frameRate);
        if (holder)
            mt.pUnk = holder.Detach();
        return mt;
    }
    mg::CMediaType mt(video ? MEDIATYPE_Video : MEDIATYPE_Audio, subtype);
    mt.SetVariableSize();
    mt.SetTemporalCompression(video);
    const ULONG extra = p->extradata && p->extradata_size > 0 ? ULONG(p->extradata_size) : 0;
    if (video) {
        VIDEOINFOHEADER vih{};
        vih.rcSource = {0, 0, p->width, p->height};
        vih.rcTarget = vih.rcSource;
        vih.dwBitRate = DWORD(p->bit_rate);
        vih.AvgTimePerFrame = FrameDurationFromRate(frameRate);
        vih.bmiHeader.biSize = 40;
        vih.bmiHeader.biWidth = p->width;
        vih.bmiHeader.biHeight = p->height;
        vih.bmiHeader.biPlanes = 1;
        vih.bmiHeader.biBitCount = 24;
        vih.bmiHeader.biCompression = e ? e->fourcc : 0;
        mt.WriteFormat(vih, FORMAT_VideoInfo, extra);
        if (extra)
            std::memcpy(mt.pbFormat + sizeof(VIDEOINFOHEADER), p->extradata, extra);
    } else {
        WAVEFORMATEX wfx{};
        wfx.wFormatTag = WORD(e && e->fourcc ? e->fourcc : 0xFFFF);
        wfx.nChannels = WORD(p->ch_layout.nb_channels);
        wfx.nSamplesPerSec = DWORD(p->sample_rate);
        wfx.nAvgBytesPerSec = DWORD(p->bit_rate / 8);
        wfx.nBlockAlign = WORD(p->block_align > 0 ? p->block_align : 1);
        wfx.wBitsPerSample = WORD(p->bits_per_coded_sample);
        wfx.cbSize = WORD(extra);
        mt.WriteFormat(wfx, FORMAT_WaveFormatEx, extra);
        if (extra)
            std::memcpy(mt.pbFormat + sizeof(WAVEFORMATEX), p->extradata, extra);
    }
    ComPtr<ICodecParameters> holder = core::MakeCom<CCodecParameters>(p, frameRate);
    if (holder)
        mt.pUnk = holder.Detach();
    return mt;
}

CodecParametersPtr ParametersFromType(const AM_MEDIA_TYPE& mt, AVRational* frameRate) {
    if (frameRate)
        *frameRate = {0, 1};
    if (mt.pUnk) {
        ComPtr<ICodecParameters> holder;
        if (SUCCEEDED(mt.pUnk->QueryInterface(IID_ICodecParameters, holder.GetVoidAddress())) &&
            holder->Parameters()) {
            CodecParametersPtr p(avcodec_parameters_alloc());
            if (p && avcodec_parameters_copy(p.get(), holder->Parameters()) >= 0) {
                if (frameRate)
                    *frameRate = holder->FrameRate();
                return p;
            }
        }
    }
    AVCodecID id = IdFromSubtype(mt.subtype);
    if (id == AV_CODEC_ID_NONE)
        return nullptr;
    CodecParametersPtr p(avcodec_parameters_alloc());
    if (!p)
        return nullptr;
    p->codec_id = id;
    mg::CMediaType copy(mt);
    std::size_t header = 0;
    if (mt.majortype == MEDIATYPE_Video) {
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        LONG w = 0, h = 0;
        copy.GetVideoSize(&w, &h);
        p->width = w;
        p->height = h;
        if (frameRate)
            *frameRate = RateFromFrameDuration(copy.GetAvgTimePerFrame());
        header = mt.formattype == FORMAT_VideoInfo    ? sizeof(VIDEOINFOHEADER)
                 : mt.formattype == FORMAT_VideoInfo2 ? sizeof(VIDEOINFOHEADER2)
                 : mt.formattype == FORMAT_MPEG2Video ? offsetof(MPEG2VIDEOINFO, dwSequenceHeader)
                                                      : mt.cbFormat;
    } else if (mt.majortype == MEDIATYPE_Audio) {
        p->codec_type = AVMEDIA_TYPE_AUDIO;
        auto wfx = copy.GetWaveFormat();
        if (!wfx)
            return nullptr;
        p->sample_rate = int(wfx->nSamplesPerSec);
        av_channel_layout_default(&p->ch_layout, wfx->nChannels);
        p->block_align = wfx->nBlockAlign;
        header = sizeof(WAVEFORMATEX);
    } else {
        return nullptr;
    }
    if (mt.pbFormat && mt.cbFormat > header) {
        std::size_t n = mt.cbFormat - header;
        p->extradata = static_cast<std::uint8_t*>(av_mallocz(n + AV_INPUT_BUFFER_PADDING_SIZE));
        if (p->extradata) {
            std::memcpy(p->extradata, mt.pbFormat + header, n);
            p->extradata_size = int(n);
        }
    }
    return p;
}

long RawVideoSize(int width, int height) {
    long cw = (width + 1) / 2, ch = (height + 1) / 2;
    return long(width) * height + 2 * cw * ch;
}

mg::CMediaType RawVideoType(int width, int height, REFERENCE_TIME avgTimePerFrame) {
    mg::CMediaType mt = mg::MakeVideoInfoType(MEDIASUBTYPE_I420, width, height, 12, avgTimePerFrame);
    mt.SetSampleSize(ULONG(RawVideoSize(width, height)));
    return mt;
}

bool IsRawVideo(const AM_MEDIA_TYPE& mt) {
    return mt.majortype == MEDIATYPE_Video &&
           (mt.subtype == MEDIASUBTYPE_I420 || mt.subtype == MEDIASUBTYPE_IYUV) &&
           (mt.formattype == FORMAT_VideoInfo || mt.formattype == FORMAT_VideoInfo2);
}

mg::CMediaType PcmType(int rate, int channels) {
    return mg::MakePcmAudioType(DWORD(rate), WORD(channels), 16);
}

bool IsPcm(const AM_MEDIA_TYPE& mt) {
    // A source may leave the subtype empty and state PCM in the format block alone (the CD
    // reader does).
    if (mt.majortype != MEDIATYPE_Audio || (mt.subtype != MEDIASUBTYPE_PCM && mt.subtype != GUID_NULL) ||
        mt.formattype != FORMAT_WaveFormatEx)
        return false;
    auto wfx = mg::CMediaType(mt).GetWaveFormat();
    return wfx && (mt.subtype == MEDIASUBTYPE_PCM || wfx->wFormatTag == WAVE_FORMAT_PCM) && wfx->wBitsPerSample == 16 &&
           wfx->nChannels > 0 && wfx->nSamplesPerSec > 0;
}

} // namespace codecs
