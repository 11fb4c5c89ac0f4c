// The "be" interface over libmp3lame.
#include "LameEncoder.h"

#include <lame/lame.h>

#include <cstdio>
#include <vector>

namespace wexbridge {

struct BeStream {
    lame_global_flags* lame = nullptr;
    int channels = 2;
    DWORD chunk = 0;
    bool flushed = false;
    std::vector<unsigned char> tag; // the information frame, once the stream is flushed
};

namespace {

thread_local std::vector<unsigned char> lastClosedTag;

void TakeTag(BeStream* s) {
    std::vector<unsigned char> tag(8192);
    std::size_t n = lame_get_lametag_frame(s->lame, tag.data(), tag.size());
    tag.resize(n <= tag.size() ? n : 0);
    s->tag = std::move(tag);
}

BE_ERR WriteTag(const std::vector<unsigned char>& tag, const char* fileName) {
    if (!fileName)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    if (tag.empty())
        return BE_ERR_SUCCESSFUL; // nothing to rewrite (no information frame requested)
    FILE* f = std::fopen(fileName, "r+b");
    if (!f)
        return BE_ERR_INVALID_HANDLE;
    bool ok = std::fwrite(tag.data(), 1, tag.size(), f) == tag.size();
    ok = std::fclose(f) == 0 && ok;
    return ok ? BE_ERR_SUCCESSFUL : BE_ERR_INVALID_HANDLE;
}

} // namespace

BE_ERR beInitStream(const BE_CONFIG* c, DWORD* samples, DWORD* bufferSize, HBE_STREAM* stream) {
    if (!c || !samples || !bufferSize || !stream || c->dwConfig != BE_CONFIG_LAME)
        return BE_ERR_INVALID_FORMAT;
    *stream = nullptr;
    auto* s = new BeStream;
    s->lame = lame_init();
    if (!s->lame) {
        delete s;
        return BE_ERR_NO_MORE_HANDLES;
    }
    s->channels = c->nMode == LONG(BE_MP3_MODE_MONO) ? 1 : 2;
    lame_set_in_samplerate(s->lame, int(c->dwSampleRate));
    lame_set_num_channels(s->lame, s->channels);
    if (c->dwReSampleRate)
        lame_set_out_samplerate(s->lame, int(c->dwReSampleRate));
    MPEG_mode mode = s->channels == 1 ? MONO : c->nMode == LONG(BE_MP3_MODE_JSTEREO) ? JOINT_STEREO : STEREO;
    if (c->nMode == LONG(BE_MP3_MODE_DUALCHANNEL))
        mode = DUAL_CHANNEL;
    lame_set_mode(s->lame, mode);
    lame_set_brate(s->lame, int(c->dwBitrate));
    lame_set_original(s->lame, c->bOriginal ? 1 : 0);
    lame_set_copyright(s->lame, c->bCopyright ? 1 : 0);
    lame_set_extension(s->lame, c->bPrivate ? 1 : 0);
    lame_set_error_protection(s->lame, c->bCRC ? 1 : 0);
    lame_set_bWriteVbrTag(s->lame, c->bWriteVBRHeader ? 1 : 0);
    if (c->bEnableVBR) {
        lame_set_VBR(s->lame, vbr_default);
        lame_set_VBR_q(s->lame, c->nVBRQuality);
    }
    if (lame_init_params(s->lame) < 0 ||
        (c->dwMpegVersion != MPEG_VERSION_AUTO && DWORD(lame_get_version(s->lame)) != c->dwMpegVersion)) {
        lame_close(s->lame);
        delete s;
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    }
    s->chunk = DWORD(lame_get_framesize(s->lame) * s->channels);
    *samples = s->chunk;
    *bufferSize = DWORD(5 * s->chunk / 4 + 7200);
    *stream = s;
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beEncodeChunk(HBE_STREAM s, DWORD samples, const SHORT* pcm, BYTE* out, DWORD* outBytes) {
    if (!s || !s->lame || s->flushed || !out || !outBytes || (samples && !pcm))
        return BE_ERR_INVALID_HANDLE;
    if (samples > s->chunk)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    int frames = int(samples) / s->channels;
    int room = int(5 * s->chunk / 4 + 7200);
    int n = s->channels == 1
                ? lame_encode_buffer(s->lame, pcm, pcm, frames, out, room)
                : lame_encode_buffer_interleaved(s->lame, const_cast<short*>(pcm), frames, out, room);
    if (n < 0)
        return n == -1 ? BE_ERR_BUFFER_TOO_SMALL : BE_ERR_INVALID_FORMAT;
    *outBytes = DWORD(n);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beDeinitStream(HBE_STREAM s, BYTE* out, DWORD* outBytes) {
    if (!s || !s->lame || s->flushed || !out || !outBytes)
        return BE_ERR_INVALID_HANDLE;
    int n = lame_encode_flush(s->lame, out, int(5 * s->chunk / 4 + 7200));
    if (n < 0)
        return BE_ERR_BUFFER_TOO_SMALL;
    *outBytes = DWORD(n);
    s->flushed = true;
    TakeTag(s);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beCloseStream(HBE_STREAM s) {
    if (!s)
        return BE_ERR_INVALID_HANDLE;
    lastClosedTag = s->flushed ? std::move(s->tag) : std::vector<unsigned char>();
    if (s->lame)
        lame_close(s->lame);
    delete s;
    return BE_ERR_SUCCESSFUL;
}

void beVersion(BE_VERSION* v) {
    if (!v)
        return;
    lame_version_t lv{};
    get_lame_version_numerical(&lv);
    v->byDLLMajorVersion = BYTE(lv.major);
    v->byDLLMinorVersion = BYTE(lv.minor);
    v->byMajorVersion = BYTE(lv.major);
    v->byMinorVersion = BYTE(lv.minor);
}

BE_ERR beWriteVBRHeader(const char* fileName) {
    BE_ERR r = WriteTag(lastClosedTag, fileName);
    lastClosedTag.clear();
    return r;
}

BE_ERR beWriteInfoTag(HBE_STREAM s, const char* fileName) {
    if (!s)
        return BE_ERR_INVALID_HANDLE;
    BE_ERR r = s->flushed ? WriteTag(s->tag, fileName) : BE_ERR_INVALID_HANDLE;
    beCloseStream(s);
    lastClosedTag.clear();
    return r;
}

} // namespace wexbridge
