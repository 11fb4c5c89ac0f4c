// The audio resampler filter.
#include "ResamplerFilter.h"

#include "ComponentSettings.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

namespace codecs {

CResamplerFilter::CResamplerFilter()
    : WithModuleConfig({param::kSampleRate}, u"Audio Resampler", CLSID_AudioResampler) {}

HRESULT CResamplerFilter::CheckInputType(const mg::CMediaType& in) {
    return IsPcm(in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

int CResamplerFilter::OutputRate() {
    int r = ResamplerRate(Parameters());
    return r > 0 ? r : int(Input()->CurrentMediaType().GetWaveFormat()->nSamplesPerSec);
}

HRESULT CResamplerFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (!Input()->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *out = PcmType(OutputRate(), Input()->CurrentMediaType().GetWaveFormat()->nChannels);
    return S_OK;
}

HRESULT CResamplerFilter::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    auto o = out.GetWaveFormat();
    return IsPcm(out) && int(o->nSamplesPerSec) == OutputRate() &&
                   o->nChannels == in.GetWaveFormat()->nChannels
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CResamplerFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    ALLOCATOR_PROPERTIES want{};
    want.cBuffers = std::max(8L, request ? long(request->cBuffers) : 0L);
    // Room for what one input buffer can become at up to 12 times the rate.
    want.cbBuffer = std::max(256L * 1024, request ? long(request->cbBuffer) : 0L);
    want.cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&want, &actual);
    return FAILED(hr) ? hr : actual.cbBuffer < want.cbBuffer ? E_FAIL : S_OK;
}

HRESULT CResamplerFilter::StartStreaming() {
    auto wfx = Input()->CurrentMediaType().GetWaveFormat();
    inRate_ = int(wfx->nSamplesPerSec);
    channels_ = wfx->nChannels;
    resampler_ = std::make_unique<AudioResampler>();
    resampler_->Configure(OutputRate(), channels_, AV_SAMPLE_FMT_S16);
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

HRESULT CResamplerFilter::Receive(IMediaSample* in) {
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
