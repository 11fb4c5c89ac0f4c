// The Windows Media ASF writer.
#include "AsfWriterFilter.h"

#include "EncoderPresets.h"
#include "MediaTypes.h"
#include "SampleIo.h"

#include "mediagraph/Errors.h"

namespace codecs {

CAsfInputPin::CAsfInputPin(CAsfWriterFilter* filter, const char16_t* name, bool video)
    : mg::CBaseInputPin(filter, name, name), writer_(filter), video_(video) {}

HRESULT CAsfInputPin::CheckMediaType(const mg::CMediaType& mt) {
    if (video_) {
        LONG w = 0, h = 0;
        return IsRawVideo(mt) && mt.GetVideoSize(&w, &h) && w > 0 && h > 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    return IsPcm(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAsfInputPin::Active() {
    ended_ = false;
    return mg::CBaseInputPin::Active();
}

STDMETHODIMP CAsfInputPin::Receive(IMediaSample* sample) {
    HRESULT hr = mg::CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    hr = writer_->Write(video_, sample);
    if (FAILED(hr))
        SetRuntimeError(hr);
    return hr;
}

STDMETHODIMP CAsfInputPin::EndOfStream() {
    HRESULT hr = CheckStreaming();
    return hr != S_OK ? hr : writer_->EndOfInput(video_);
}

CAsfWriterFilter::CAsfWriterFilter()
    : mg::CBaseFilter(u"WM ASF Writer", CLSID_WMAsfWriter),
      video_(std::make_unique<CAsfInputPin>(this, u"Video Input 01", true)),
      audio_(std::make_unique<CAsfInputPin>(this, u"Audio Input 01", false)) {}

mg::CBasePin* CAsfWriterFilter::GetPin(int n) {
    return n == 0 ? static_cast<mg::CBasePin*>(video_.get()) : n == 1 ? audio_.get() : nullptr;
}

HRESULT CAsfWriterFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileSinkFilter)
        return mg::GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (riid == IID_IConfigAsfWriter)
        return mg::GetInterface(static_cast<IConfigAsfWriter*>(this), ppv);
    if (riid == IID_IAMFilterMiscFlags)
        return mg::GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return mg::CBaseFilter::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CAsfWriterFilter::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) {
    if (!name || !*name)
        return E_INVALIDARG;
    std::lock_guard lock(FilterLock());
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    fileName_ = name;
    return S_OK;
}

STDMETHODIMP CAsfWriterFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* mt) {
    if (!name)
        return E_POINTER;
    std::lock_guard lock(FilterLock());
    *name = fileName_.empty() ? nullptr : mg::CoTaskStrDup(fileName_);
    if (mt) {
        *mt = AM_MEDIA_TYPE{};
        mt->majortype = MEDIATYPE_Stream;
        mt->subtype = MEDIASUBTYPE_Asf;
    }
    return S_OK;
}

STDMETHODIMP CAsfWriterFilter::ConfigureFilterUsingProfile(IWMProfile* profile) {
    if (!profile)
        return E_POINTER;
    ComPtr<IWmProfileStreams> s;
    if (FAILED(profile->QueryInterface(IID_IWmProfileStreams, s.GetVoidAddress())))
        return E_INVALIDARG;
    std::lock_guard lock(FilterLock());
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    profile_ = profile;
    streams_ = s->Streams();
    return S_OK;
}

STDMETHODIMP CAsfWriterFilter::GetCurrentProfile(IWMProfile** profile) {
    if (!profile)
        return E_POINTER;
    std::lock_guard lock(FilterLock());
    return profile_.CopyTo(profile);
}

STDMETHODIMP CAsfWriterFilter::GetIndexMode(BOOL* index) {
    if (!index)
        return E_POINTER;
    *index = TRUE;
    return S_OK;
}

void CAsfWriterFilter::OnActive() {
    std::lock_guard lock(lock_);
    error_ = S_OK;
    finished_ = false;
    muxer_.reset();
    videoEncoder_.reset();
    audioEncoder_.reset();
    frame_ = MakeFrame();
    packet_ = MakePacket();
}

void CAsfWriterFilter::OnInactive() {
    std::lock_guard lock(lock_);
    muxer_.reset();
    videoEncoder_.reset();
    audioEncoder_.reset();
    file_.Close();
}

HRESULT CAsfWriterFilter::Fail(HRESULT hr) {
    if (SUCCEEDED(error_)) {
        error_ = hr;
        NotifyEvent(EC_ERRORABORT, hr, 0);
    }
    return hr;
}

HRESULT CAsfWriterFilter::StartLocked() {
    if (muxer_)
        return S_OK;
    if (fileName_.empty())
        return E_UNEXPECTED;
    videoStream_ = audioStream_ = -1;
    if (video_->IsConnected()) {
        LONG w = 0, h = 0;
        video_->CurrentMediaType().GetVideoSize(&w, &h);
        AVRational rate = RateFromFrameDuration(video_->CurrentMediaType().GetAvgTimePerFrame());
        int tw = streams_.width > 0 ? streams_.width : int(w);
        int th = streams_.height > 0 ? streams_.height : int(h);
        auto e = std::make_unique<VideoEncoder>();
        if (HRESULT hr = e->Open(Wmv2Preset(tw & ~1, th & ~1), w, h, rate); FAILED(hr))
            return hr;
        videoEncoder_ = std::move(e);
    }
    if (audio_->IsConnected()) {
        auto wfx = audio_->CurrentMediaType().GetWaveFormat();
        AudioEncoderSettings s = Wmav2Preset();
        if (streams_.sampleRate > 0)
            s.sampleRate = streams_.sampleRate;
        if (streams_.channels > 0)
            s.maxChannels = streams_.channels;
        if (streams_.audioBitrate > 0)
            s.bitRate =
                streams_.audioBitrate / 1000 * 1000; // 64040 b/s of the template is the 64 kbit/s rate
        auto e = std::make_unique<AudioEncoder>();
        if (HRESULT hr = e->Open(s, int(wfx->nSamplesPerSec), wfx->nChannels); FAILED(hr))
            return hr;
        audioEncoder_ = std::move(e);
    }
    if (HRESULT hr = file_.Open(WideToUtf8(fileName_.c_str())); FAILED(hr))
        return hr;
    auto m = std::make_unique<Muxer>();
    if (HRESULT hr = m->Open("asf", &file_); FAILED(hr))
        return hr;
    if (videoEncoder_)
        videoStream_ = m->AddStream(videoEncoder_->Parameters().get(), videoEncoder_->Context()->framerate);
    if (audioEncoder_)
        audioStream_ = m->AddStream(audioEncoder_->Parameters().get());
    if (HRESULT hr = m->Start(); FAILED(hr))
        return hr;
    muxer_ = std::move(m);
    return S_OK;
}

HRESULT CAsfWriterFilter::DrainLocked(bool video) {
    for (;;) {
        HRESULT hr =
            video ? videoEncoder_->ReceivePacket(packet_.get()) : audioEncoder_->ReceivePacket(packet_.get());
        if (hr == S_FALSE)
            return S_OK;
        if (FAILED(hr))
            return hr;
        hr = muxer_->Write(video ? videoStream_ : audioStream_, packet_.get());
        av_packet_unref(packet_.get());
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CAsfWriterFilter::Write(bool video, IMediaSample* sample) {
    std::lock_guard lock(lock_);
    if (FAILED(error_))
        return error_;
    if (finished_ || IsStopped())
        return VFW_E_WRONG_STATE;
    if (HRESULT hr = StartLocked(); FAILED(hr))
        return Fail(hr);
    HRESULT hr;
    if (video) {
        LONG w = 0, h = 0;
        video_->CurrentMediaType().GetVideoSize(&w, &h);
        // Read straight from the sample where the encoder copies or converts the picture.
        hr = videoEncoder_->CanBorrow(int(w), int(h), AV_PIX_FMT_YUV420P) ? WrapSampleAsFrame(sample, w, h, frame_.get())
                                                                          : SampleToFrame(sample, w, h, frame_.get());
        if (SUCCEEDED(hr))
            hr = videoEncoder_->Encode(frame_.get());
    } else {
        auto wfx = audio_->CurrentMediaType().GetWaveFormat();
        hr = PcmSampleToFrame(sample, int(wfx->nSamplesPerSec), wfx->nChannels, frame_.get());
        if (SUCCEEDED(hr) && frame_->nb_samples > 0)
            hr = audioEncoder_->Encode(frame_.get());
    }
    av_frame_unref(frame_.get());
    if (SUCCEEDED(hr))
        hr = DrainLocked(video);
    return FAILED(hr) ? Fail(hr) : S_OK;
}

HRESULT CAsfWriterFilter::EndOfInput(bool video) {
    std::lock_guard lock(lock_);
    (video ? video_ : audio_)->SetEnded();
    if (FAILED(error_) || finished_)
        return error_;
    for (CAsfInputPin* pin : {video_.get(), audio_.get()})
        if (pin->IsConnected() && !pin->Ended())
            return S_OK;
    HRESULT hr = StartLocked();
    for (bool v : {true, false}) {
        if (SUCCEEDED(hr) && (v ? videoEncoder_ != nullptr : audioEncoder_ != nullptr)) {
            hr = v ? videoEncoder_->Finish() : audioEncoder_->Finish();
            if (SUCCEEDED(hr))
                hr = DrainLocked(v);
        }
    }
    if (SUCCEEDED(hr))
        hr = muxer_->Finish();
    if (SUCCEEDED(hr))
        hr = file_.Close();
    if (FAILED(hr))
        return Fail(hr);
    finished_ = true;
    NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

} // namespace codecs
