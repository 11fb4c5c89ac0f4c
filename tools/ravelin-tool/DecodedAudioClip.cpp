// DecodedAudioClip: the whole file decoded once, peaks computed per asked column.
#include "DecodedAudioClip.h"

#include "AudioResampler.h"
#include "ByteSource.h"
#include "Decoder.h"
#include "Demuxer.h"
#include "core/ComObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ravelin::tool {
namespace {

class CDecodedAudioClip final : public core::ComObject<IAudioBuffer, IAudioClip> {
public:
    HRESULT Load(const std::string& path) {
        codecs::FileByteSource source;
        if (HRESULT hr = source.Open(path); FAILED(hr))
            return hr;
        codecs::Demuxer demuxer;
        if (FAILED(demuxer.Open(&source, codecs::DemuxFamily::Any)))
            return E_FAIL;
        int stream = demuxer.BestStream(AVMEDIA_TYPE_AUDIO);
        if (stream < 0)
            return E_FAIL;
        const AVStream* st = demuxer.Stream(stream);
        codecs::Decoder decoder;
        if (FAILED(decoder.Open(st->codecpar, st->time_base)))
            return E_FAIL;
        codecs::AudioResampler resampler;
        resampler.Configure(0, 0, AV_SAMPLE_FMT_FLT);
        codecs::PacketPtr pkt = codecs::MakePacket();
        codecs::FramePtr frame = codecs::MakeFrame(), out = codecs::MakeFrame();
        auto take = [&](AVFrame* f) {
            if (f->nb_samples > 0 && f->data[0]) {
                const float* s = reinterpret_cast<const float*>(f->data[0]);
                samples_.insert(samples_.end(), s, s + std::size_t(f->nb_samples) * std::size_t(channels_));
            }
            av_frame_unref(f);
        };
        rate_ = st->codecpar->sample_rate;
        channels_ = st->codecpar->ch_layout.nb_channels;
        if (rate_ <= 0 || channels_ <= 0)
            return E_FAIL;
        for (bool ended = false; !ended;) {
            HRESULT hr = demuxer.ReadPacket(pkt.get());
            if (FAILED(hr))
                return E_FAIL;
            if (hr == S_FALSE) {
                decoder.Send(nullptr);
                ended = true;
            } else if (pkt->stream_index == stream) {
                decoder.Send(pkt.get());
            }
            av_packet_unref(pkt.get());
            while (decoder.Receive(frame.get()) == S_OK) {
                // Files without a channel mask (WAV from sox) decode with an unspecified layout;
                // give every frame the default one so the resampler sees one format throughout.
                if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                    int n = frame->ch_layout.nb_channels;
                    av_channel_layout_uninit(&frame->ch_layout);
                    av_channel_layout_default(&frame->ch_layout, n);
                }
                if (FAILED(resampler.Convert(frame.get(), out.get())))
                    return E_FAIL;
                take(out.get());
                av_frame_unref(frame.get());
            }
        }
        if (SUCCEEDED(resampler.Flush(out.get())))
            take(out.get());
        return S_OK;
    }

    // IDispatch: the clip is called through its vtable only.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAudioBuffer
    STDMETHODIMP ReadBlock(long, long, SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP GetFormat(long* rate, short* channels) override {
        if (!rate || !channels)
            return E_POINTER;
        *rate = rate_;
        *channels = short(channels_);
        return S_OK;
    }
    STDMETHODIMP GetLength(LONGLONG* length) override {
        if (!length)
            return E_POINTER;
        *length = LONGLONG(samples_.size() / std::size_t(channels_));
        return S_OK;
    }
    STDMETHODIMP StartCapture() override { return E_NOTIMPL; }
    STDMETHODIMP StopCapture() override { return E_NOTIMPL; }

    // IAudioClip
    STDMETHODIMP GetPeaks(LONGLONG first, LONGLONG end, SAFEARRAY* peaks) override {
        if (!peaks)
            return E_POINTER;
        if (peaks->cDims != 1 || peaks->cbElements != sizeof(float))
            return E_INVALIDARG;
        const std::size_t count = peaks->rgsabound[0].cElements;
        const std::size_t perColumn = 2 * std::size_t(channels_);
        const std::size_t columns = count / perColumn;
        void* raw = nullptr;
        if (HRESULT hr = SafeArrayAccessData(peaks, &raw); FAILED(hr))
            return hr;
        float* out = static_cast<float*>(raw);
        const LONGLONG frames = LONGLONG(samples_.size() / std::size_t(channels_));
        for (std::size_t x = 0; x < columns; ++x) {
            LONGLONG a = first + (end - first) * LONGLONG(x) / LONGLONG(columns);
            LONGLONG b = first + (end - first) * LONGLONG(x + 1) / LONGLONG(columns);
            b = std::max(b, a + 1);
            for (int c = 0; c < channels_; ++c) {
                float lo = 0, hi = 0;
                bool any = false;
                for (LONGLONG s = std::max<LONGLONG>(a, 0); s < std::min(b, frames); ++s) {
                    float v = std::clamp(samples_[std::size_t(s) * std::size_t(channels_) + std::size_t(c)],
                                         -1.0f, 1.0f);
                    lo = any ? std::min(lo, v) : v;
                    hi = any ? std::max(hi, v) : v;
                    any = true;
                }
                out[(x * std::size_t(channels_) + std::size_t(c)) * 2] = lo;
                out[(x * std::size_t(channels_) + std::size_t(c)) * 2 + 1] = hi;
            }
        }
        SafeArrayUnaccessData(peaks);
        return S_OK;
    }
    STDMETHODIMP SetFormat(long, short, short) override { return E_NOTIMPL; }
    STDMETHODIMP BeginUpdate() override { return E_NOTIMPL; }
    STDMETHODIMP CopyFrom(IUnknown*, LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetInfo(IUnknown*, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP EndUpdate() override { return E_NOTIMPL; }

private:
    int rate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

} // namespace

HRESULT CreateDecodedAudioClip(const std::string& utf8Path, IUnknown** clip) {
    if (!clip)
        return E_POINTER;
    *clip = nullptr;
    ComPtr<CDecodedAudioClip> object = core::MakeCom<CDecodedAudioClip>();
    if (!object)
        return E_OUTOFMEMORY;
    if (HRESULT hr = object->Load(utf8Path); FAILED(hr))
        return hr;
    *clip = static_cast<IAudioBuffer*>(object.Detach());
    return S_OK;
}

} // namespace ravelin::tool
