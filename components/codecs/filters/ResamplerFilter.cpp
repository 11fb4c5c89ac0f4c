// The audio resampler filter.
#include "ResamplerFilter.h"

#include "ComponentSettings.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

#include <algorithm>
#include <cstring>

namespace codecs {

CResamplerFilter::CResamplerFilter()
    : WithModuleConfig({param::kSampleRate, param::kMaxChannels, param::kOutputChannels}, u"Audio Resampler",
                       CLSID_AudioResampler) {}

HRESULT CResamplerFilter::CheckInputType(const mg::CMediaType& in) {
    return IsPcm(in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

int CResamplerFilter::OutputRate(const mg::CMediaType& input) {
    int r = ResamplerRate(Parameters());
    return r > 0 ? r : int(input.GetWaveFormat()->nSamplesPerSec);
}

int CResamplerFilter::OutputChannels(const mg::CMediaType& input) {
    int in = input.GetWaveFormat()->nChannels;
    if (const int exact = ResamplerOutputChannels(Parameters()); exact > 0)
        return exact;
    int most = ResamplerMaxChannels(Parameters());
    return most > 0 && most < in ? most : in;
}

HRESULT CResamplerFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (HRESULT hr = SingleOutputTypeAt(position); hr != S_OK)
        return hr;
    *out = PcmType(OutputRate(Input()->CurrentMediaType()), OutputChannels(Input()->CurrentMediaType()));
    return S_OK;
}

HRESULT CResamplerFilter::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    auto o = out.GetWaveFormat();
    return IsPcm(out) && int(o->nSamplesPerSec) == OutputRate(in) && o->nChannels == OutputChannels(in)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CResamplerFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    // Room for what one input buffer can become at up to 12 times the rate.
    return mg::SetBufferProperties(allocator, 8, 256L * 1024, request);
}

HRESULT CResamplerFilter::StartStreaming() {
    auto wfx = Input()->CurrentMediaType().GetWaveFormat();
    inRate_ = int(wfx->nSamplesPerSec);
    channels_ = wfx->nChannels;
    passThrough_ = OutputRate(Input()->CurrentMediaType()) == inRate_ &&
                   OutputChannels(Input()->CurrentMediaType()) == channels_;
    start_ = AV_NOPTS_VALUE;
    samplesOut_ = 0;
    if (passThrough_) {
        resampler_.reset();
        return S_OK;
    }
    resampler_ = std::make_unique<AudioResampler>();
    resampler_->Configure(OutputRate(Input()->CurrentMediaType()),
                          OutputChannels(Input()->CurrentMediaType()), AV_SAMPLE_FMT_S16);
    in_ = MakeFrame();
    out_ = MakeFrame();
    return S_OK;
}

HRESULT CResamplerFilter::DeliverFrame() {
    if (out_->nb_samples <= 0)
        return S_OK;
    ComPtr<IMediaSample> out;
    HRESULT hr = Output()->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = PcmFrameToSample(out_.get(), out);
    av_frame_unref(out_.get());
    if (FAILED(hr))
        return hr;
    return Output()->Deliver(out);
}

HRESULT CResamplerFilter::PassOn(IMediaSample* in) {
    BYTE* data = nullptr;
    if (FAILED(in->GetPointer(&data)) || channels_ <= 0 || inRate_ <= 0)
        return E_POINTER;
    const long frameBytes = 2L * channels_;
    long frames = in->GetActualDataLength() / frameBytes;
    if (frames <= 0)
        return S_OK;
    REFERENCE_TIME start = 0, stop = 0;
    if (start_ == AV_NOPTS_VALUE && SUCCEEDED(in->GetTime(&start, &stop)))
        start_ = start;
    while (frames > 0) {
        ComPtr<IMediaSample> out;
        HRESULT hr = Output()->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
        BYTE* to = nullptr;
        if (SUCCEEDED(hr) && FAILED(out->GetPointer(&to)))
            hr = E_POINTER;
        if (FAILED(hr))
            return hr;
        const long n = std::min(frames, out->GetSize() / frameBytes);
        if (n <= 0)
            return VFW_E_BUFFER_OVERFLOW;
        std::memcpy(to, data, std::size_t(n * frameBytes));
        out->SetActualDataLength(n * frameBytes);
        const std::int64_t pts =
            start_ == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : start_ + av_rescale(samplesOut_, 10'000'000, inRate_);
        SetRawSampleTimes(out.Get(), pts, av_rescale(n, 10'000'000, inRate_));
        samplesOut_ += n;
        data += n * frameBytes;
        frames -= n;
        if (hr = Output()->Deliver(out); hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CResamplerFilter::Receive(IMediaSample* in) {
    if (passThrough_) {
        const HRESULT hr = PassOn(in);
        return FAILED(hr) ? StreamingError(hr) : hr;
    }
    HRESULT hr = PcmSampleToFrame(in, inRate_, channels_, in_.get());
    if (SUCCEEDED(hr) && in_->nb_samples > 0)
        hr = resampler_->Convert(in_.get(), out_.get());
    av_frame_unref(in_.get());
    if (SUCCEEDED(hr))
        hr = DeliverFrame();
    return FAILED(hr) ? StreamingError(hr) : hr;
}

HRESULT CResamplerFilter::EndOfStream() {
    if (resampler_ && SUCCEEDED(resampler_->Flush(out_.get())))
        if (HRESULT hr = DeliverFrame(); FAILED(hr))
            return StreamingError(hr);
    return mg::CTransformFilter::EndOfStream();
}

} // namespace codecs
