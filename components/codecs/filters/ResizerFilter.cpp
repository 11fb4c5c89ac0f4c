// The video resizer filter.
#include "ResizerFilter.h"

#include "ComponentSettings.h"
#include "MediaTypes.h"
#include "ParameterIds.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

namespace codecs {

CResizerFilter::CResizerFilter()
    : WithModuleConfig(
          {param::kResizeEnabled, param::kResizeWidth, param::kResizeHeight, param::kResizeFullHd},
          u"Video Resizer", CLSID_VideoResizer) {}

HRESULT CResizerFilter::CheckInputType(const mg::CMediaType& in) {
    LONG w = 0, h = 0;
    return IsRawVideo(in) && in.GetVideoSize(&w, &h) && w > 0 && h > 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

void CResizerFilter::OutputSize(int* w, int* h) {
    LONG iw = 0, ih = 0;
    Input()->CurrentMediaType().GetVideoSize(&iw, &ih);
    *w = iw;
    *h = ih;
    int cw = 0, ch = 0;
    if (ResizerSize(Parameters(), &cw, &ch)) {
        *w = cw;
        *h = ch;
    }
}

HRESULT CResizerFilter::GetMediaType(int position, mg::CMediaType* out) {
    if (HRESULT hr = SingleOutputTypeAt(position); hr != S_OK)
        return hr;
    int w, h;
    OutputSize(&w, &h);
    *out = RawVideoType(w, h, Input()->CurrentMediaType().GetAvgTimePerFrame());
    return S_OK;
}

HRESULT CResizerFilter::CheckTransform(const mg::CMediaType&, const mg::CMediaType& out) {
    int w, h;
    OutputSize(&w, &h);
    LONG ow = 0, oh = 0;
    return IsRawVideo(out) && out.GetVideoSize(&ow, &oh) && ow == w && oh == h ? S_OK
                                                                               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CResizerFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    int w, h;
    OutputSize(&w, &h);
    return mg::SetBufferProperties(allocator, 4, RawVideoSize(w, h), request);
}

HRESULT CResizerFilter::StartStreaming() {
    LONG iw = 0, ih = 0;
    Input()->CurrentMediaType().GetVideoSize(&iw, &ih);
    inW_ = iw;
    inH_ = ih;
    LONG ow = 0, oh = 0;
    Output()->CurrentMediaType().GetVideoSize(&ow, &oh);
    outW_ = ow;
    outH_ = oh;
    scaler_.Configure(outW_, outH_, AV_PIX_FMT_YUV420P);
    scaler_.SetThreads(0); // the graph's one thread would otherwise scale every picture alone
    in_ = MakeFrame();
    out_ = MakeFrame();
    return S_OK;
}

HRESULT CResizerFilter::Transform(IMediaSample* in, IMediaSample* out) {
    HRESULT hr = WrapSampleAsFrame(in, inW_, inH_, in_.get()); // read once, right here
    if (SUCCEEDED(hr))
        hr = scaler_.Convert(in_.get(), out_.get());
    REFERENCE_TIME start = 0, stop = 0;
    bool timed = in->GetTime(&start, &stop) == S_OK;
    // A scaled picture is ours and goes on uncopied; one the same size is the input's, copied.
    const bool scaled = out_->buf[0] && out_->buf[0]->buffer != (in_->buf[0] ? in_->buf[0]->buffer : nullptr);
    if (SUCCEEDED(hr))
        hr = scaled ? HandFrameToSample(out_.get(), timed ? stop - start : 0, out)
                    : FrameToSample(out_.get(), timed ? stop - start : 0, out);
    if (SUCCEEDED(hr) && !timed)
        out->SetTime(nullptr, nullptr);
    av_frame_unref(in_.get());
    av_frame_unref(out_.get());
    return hr;
}

} // namespace codecs
