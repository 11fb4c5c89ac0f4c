// The frame-rate converter filter.
#include "FrameRateConverterFilter.h"

#include "ComponentSettings.h"
#include "MediaTypes.h"
#include "ParameterIds.h"

#include "mediagraph/Errors.h"

#include <cstring>

namespace codecs {

CFrameRateConverterFilter::CFrameRateConverterFilter()
    : WithModuleConfig({param::kFrameRate}, u"Frame Rate Converter", CLSID_FrameRateConverter) {}

HRESULT CFrameRateConverterFilter::CheckInputType(const mg::CMediaType& in) {
    return IsRawVideo(in) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

AVRational CFrameRateConverterFilter::OutputRate() {
    AVRational r = ConverterRate(Parameters());
    return r.num > 0 ? r : RateFromFrameDuration(Input()->CurrentMediaType().GetAvgTimePerFrame());
}

HRESULT CFrameRateConverterFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (!Input()->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    LONG w = 0, h = 0;
    Input()->CurrentMediaType().GetVideoSize(&w, &h);
    *out = RawVideoType(w, h, FrameDurationFromRate(OutputRate()));
    return S_OK;
}

HRESULT CFrameRateConverterFilter::CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) {
    LONG iw = 0, ih = 0, ow = 0, oh = 0;
    in.GetVideoSize(&iw, &ih);
    return IsRawVideo(out) && out.GetVideoSize(&ow, &oh) && ow == iw && oh == ih ? S_OK
                                                                                 : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFrameRateConverterFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    LONG w = 0, h = 0;
    Input()->CurrentMediaType().GetVideoSize(&w, &h);
    ALLOCATOR_PROPERTIES want{};
    want.cBuffers = std::max(4L, request ? long(request->cBuffers) : 0L);
    want.cbBuffer = std::max(RawVideoSize(w, h), request ? long(request->cbBuffer) : 0L);
    want.cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&want, &actual);
    return FAILED(hr) ? hr : actual.cbBuffer < want.cbBuffer ? E_FAIL : S_OK;
}

HRESULT CFrameRateConverterFilter::StartStreaming() {
    AVRational r = ConverterRate(Parameters());
    converter_ = r.num > 0 ? std::make_unique<FrameRateConverter>(r) : nullptr;
    haveHeld_ = false;
    lastEnd_ = 0;
    return S_OK;
}

HRESULT CFrameRateConverterFilter::DeliverHeld(const std::vector<REFERENCE_TIME>& slots) {
    REFERENCE_TIME step = converter_->SlotDuration();
    for (REFERENCE_TIME slot : slots) {
        ComPtr<IMediaSample> out;
        HRESULT hr = Output()->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        BYTE* buf = nullptr;
        out->GetPointer(&buf);
        if (long(held_.size()) > out->GetSize())
            return VFW_E_BUFFER_OVERFLOW;
        std::memcpy(buf, held_.data(), held_.size());
        out->SetActualDataLength(long(held_.size()));
        REFERENCE_TIME start = slot, stop = slot + step;
        out->SetTime(&start, &stop);
        out->SetSyncPoint(TRUE);
        hr = Output()->Deliver(out);
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CFrameRateConverterFilter::Receive(IMediaSample* in) {
    if (!converter_)
        return mg::CTransformFilter::Receive(in); // no rate given: pictures pass unchanged
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT t = in->GetTime(&start, &stop);
    if (FAILED(t)) {
        start = lastEnd_;
        stop = start + converter_->SlotDuration();
    } else if (t != S_OK || stop <= start) {
        stop = start + converter_->SlotDuration();
    }
    HRESULT hr = S_OK;
    auto slots = converter_->Advance(start);
    if (haveHeld_)
        hr = DeliverHeld(slots);
    if (FAILED(hr))
        return StreamingError(hr);
    BYTE* buf = nullptr;
    in->GetPointer(&buf);
    held_.assign(buf, buf + in->GetActualDataLength());
    haveHeld_ = true;
    lastEnd_ = stop;
    return hr;
}

HRESULT CFrameRateConverterFilter::EndOfStream() {
    if (converter_ && haveHeld_) {
        if (HRESULT hr = DeliverHeld(converter_->Finish(lastEnd_)); FAILED(hr))
            return StreamingError(hr);
        haveHeld_ = false;
    }
    return mg::CTransformFilter::EndOfStream();
}

} // namespace codecs
