// The render engine's source filter.
#include "editing/TimelineSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace editing {

namespace {
constexpr LONGLONG kSecond = 10'000'000;

LONGLONG FrameCount(LONGLONG length, double fps) {
    return LONGLONG(std::ceil(double(length) * fps / double(kSecond) - 1e-6));
}
} // namespace

// ---- position ------------------------------------------------------------------------------

CTimelinePin::CTimelinePin(mg::CSource* filter, const char16_t* name, LONGLONG length)
    : mg::CSourceStream(filter, name, name),
      mg::CMediaTimeSeeking(AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration),
      length_(length) {}

HRESULT CTimelinePin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return mg::GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return mg::CSourceStream::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CTimelinePin::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    *stop = length_;
    return S_OK;
}
STDMETHODIMP CTimelinePin::GetCurrentPosition(LONGLONG* current) {
    if (!current)
        return E_POINTER;
    *current = delivered_.load();
    return S_OK;
}
STDMETHODIMP CTimelinePin::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) {
    return E_NOTIMPL;
}
STDMETHODIMP CTimelinePin::GetPositions(LONGLONG* current, LONGLONG* stop) {
    if (current)
        GetCurrentPosition(current);
    return stop ? GetStopPosition(stop) : S_OK;
}

// ---- video -----------------------------------------------------------------------------------

CTimelineVideoPin::CTimelineVideoPin(mg::CSource* filter, std::shared_ptr<const TimelinePlan> plan,
                                     LONGLONG start, LONGLONG stop)
    : CTimelinePin(filter, u"Video", stop - start), plan_(std::move(plan)), start_(start) {
    frames_ = FrameCount(stop - start, plan_->fps);
}

HRESULT CTimelineVideoPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 1)
        return VFW_S_NO_MORE_ITEMS;
    const int w = plan_->width, h = plan_->height;
    const auto perFrame = REFERENCE_TIME(double(kSecond) / plan_->fps);
    if (position == 0) {
        *mt = mg::MakeVideoInfoType(MEDIASUBTYPE_I420, w, h, 12, perFrame);
        mt->SetSampleSize(ULONG(w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2)));
    } else {
        *mt = mg::MakeVideoInfoType(MEDIASUBTYPE_RGB32, w, h, 32, perFrame);
        mt->SetSampleSize(ULONG(w * h * 4));
    }
    return S_OK;
}

HRESULT CTimelineVideoPin::CheckMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    if (mt.majortype != MEDIATYPE_Video || (mt.subtype != MEDIASUBTYPE_I420 && mt.subtype != MEDIASUBTYPE_RGB32) ||
        !mt.GetVideoSize(&w, &h) || w != plan_->width || std::abs(h) != plan_->height)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CTimelineVideoPin::SetMediaType(const mg::CMediaType& mt) {
    rgb_ = mt.subtype == MEDIASUBTYPE_RGB32;
    return CTimelinePin::SetMediaType(mt);
}

HRESULT CTimelineVideoPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    const long size = plan_->width * plan_->height * 4;
    ALLOCATOR_PROPERTIES want{3, size, 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cbBuffer >= size ? S_OK : E_FAIL;
}

HRESULT CTimelineVideoPin::OnThreadCreate() {
    composer_ = std::make_unique<VideoComposer>(*plan_);
    picture_.assign(std::size_t(plan_->width) * std::size_t(plan_->height), 0u);
    return composer_->Open();
}

HRESULT CTimelineVideoPin::OnThreadStartPlay() {
    frame_ = 0;
    delivered_ = 0;
    // A few pictures in hand: the encoder downstream takes one while the next is composed.
    constexpr std::size_t kDepth = 3;
    ahead_.Start(frames_, kDepth, [this](LONGLONG index, std::vector<std::uint8_t>& out) { return MakeFrame(index, out); });
    return S_OK;
}

HRESULT CTimelineVideoPin::OnThreadDestroy() {
    ahead_.Stop();
    return S_OK;
}

LONGLONG CTimelineVideoPin::SampleSize() const {
    const LONGLONG w = plan_->width, h = plan_->height;
    return rgb_ ? w * h * 4 : w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
}

HRESULT CTimelineVideoPin::MakeFrame(LONGLONG index, std::vector<std::uint8_t>& out) {
    const REFERENCE_TIME start = REFERENCE_TIME(double(index) * double(kSecond) / plan_->fps);
    if (HRESULT hr = composer_->Compose(start_ + start, picture_.data()); FAILED(hr))
        return hr;
    const int w = plan_->width, h = plan_->height;
    out.resize(std::size_t(SampleSize()));
    if (rgb_) {
        // Bottom-up rows.
        for (int y = 0; y < h; ++y)
            std::memcpy(out.data() + std::size_t(h - 1 - y) * std::size_t(w) * 4,
                        picture_.data() + std::size_t(y) * std::size_t(w), std::size_t(w) * 4);
    } else {
        BgrxToI420(picture_.data(), w, h, out.data());
    }
    return S_OK;
}

HRESULT CTimelineVideoPin::FillBuffer(IMediaSample* sample) {
    if (frame_ >= frames_)
        return S_FALSE;
    if (HRESULT hr = ahead_.Next(bytes_, [this] { return StopRequested(); }); hr != S_OK)
        return hr;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    if (LONGLONG(sample->GetSize()) < LONGLONG(bytes_.size()))
        return E_FAIL;
    std::memcpy(data, bytes_.data(), bytes_.size());
    REFERENCE_TIME start = REFERENCE_TIME(double(frame_) * double(kSecond) / plan_->fps);
    REFERENCE_TIME end = REFERENCE_TIME(double(frame_ + 1) * double(kSecond) / plan_->fps);
    sample->SetActualDataLength(long(bytes_.size()));
    sample->SetTime(&start, &end);
    sample->SetSyncPoint(TRUE);
    ++frame_;
    delivered_ = end;
    return S_OK;
}

// ---- audio -----------------------------------------------------------------------------------

CTimelineAudioPin::CTimelineAudioPin(mg::CSource* filter, const char16_t* name,
                                     std::shared_ptr<const TimelinePlan> plan, std::size_t composite,
                                     LONGLONG start, LONGLONG stop)
    : CTimelinePin(filter, name, stop - start), plan_(std::move(plan)), composite_(composite), start_(start) {
    frames_ = (stop - start) * plan_->rate / kSecond;
}

HRESULT CTimelineAudioPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = mg::MakePcmAudioType(DWORD(plan_->rate), WORD(plan_->channels), 16);
    return S_OK;
}

HRESULT CTimelineAudioPin::CheckMediaType(const mg::CMediaType& mt) {
    auto wfx = mt.GetWaveFormat();
    return mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM && wfx &&
                   int(wfx->nSamplesPerSec) == plan_->rate && int(wfx->nChannels) == plan_->channels &&
                   wfx->wBitsPerSample == 16
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTimelineAudioPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    // Few blocks in flight: a gain change is heard soon after it is made.
    const long size = BlockFrames() * plan_->channels * 2;
    ALLOCATOR_PROPERTIES want{2, size, 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cbBuffer >= size ? S_OK : E_FAIL;
}

HRESULT CTimelineAudioPin::OnThreadCreate() {
    if (composite_ >= plan_->audio.size())
        return S_OK;
    for (const PlanClip& clip : plan_->audio[composite_].clips) {
        if (readers_.count(clip.path))
            continue;
        auto reader = std::make_unique<AudioClipReader>();
        if (HRESULT hr = reader->Open(clip.path, plan_->rate, plan_->channels); FAILED(hr))
            return hr;
        readers_[clip.path] = std::move(reader);
    }
    return S_OK;
}

HRESULT CTimelineAudioPin::OnThreadStartPlay() {
    frame_ = 0;
    delivered_ = 0;
    return S_OK;
}

HRESULT CTimelineAudioPin::FillBuffer(IMediaSample* sample) {
    if (frame_ >= frames_)
        return S_FALSE;
    const int rate = plan_->rate, ch = plan_->channels;
    const long count = long(std::min<LONGLONG>(BlockFrames(), frames_ - frame_));
    mix_.assign(std::size_t(count) * std::size_t(ch), 0.0f);
    // The block's first sample frame on the timeline.
    const LONGLONG first = start_ * rate / kSecond + frame_;
    if (composite_ < plan_->audio.size())
        for (const PlanClip& clip : plan_->audio[composite_].clips) {
            const LONGLONG cs = clip.start * rate / kSecond, ce = clip.stop * rate / kSecond;
            const LONGLONG from = std::max(first, cs), to = std::min(first + count, ce);
            if (from >= to)
                continue;
            AudioClipReader* reader = readers_[clip.path].get();
            const LONGLONG media = clip.mstart * rate / kSecond + (from - cs);
            if (HRESULT hr = reader->AddTo(media, long(to - from), 1.0f,
                                           mix_.data() + std::size_t(from - first) * std::size_t(ch));
                FAILED(hr))
                return hr;
        }
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    auto* out = reinterpret_cast<std::int16_t*>(data);
    for (std::size_t i = 0; i < mix_.size(); ++i)
        out[i] = std::int16_t(std::clamp(std::lround(mix_[i]), -32768L, 32767L));
    sample->SetActualDataLength(long(mix_.size() * 2));
    REFERENCE_TIME start = frame_ * kSecond / rate;
    REFERENCE_TIME end = (frame_ + count) * kSecond / rate;
    sample->SetTime(&start, &end);
    sample->SetSyncPoint(TRUE);
    frame_ += count;
    delivered_ = end;
    return S_OK;
}

// ---- filter ----------------------------------------------------------------------------------

CTimelineSource::CTimelineSource(std::shared_ptr<const TimelinePlan> plan, LONGLONG start, LONGLONG stop)
    : mg::CSource(u"Timeline Source", CLSID_TimelineSource) {
    if (plan->hasVideo)
        video_ = static_cast<CTimelineVideoPin*>(AddPin(std::make_unique<CTimelineVideoPin>(this, plan, start, stop)));
    if (plan->hasAudio) {
        const std::size_t n = std::max<std::size_t>(plan->audio.size(), 1);
        for (std::size_t i = 0; i < n; ++i) {
            std::u16string name = u"Audio " + std::u16string(1, char16_t(u'0' + i % 10));
            if (i >= 10)
                name = u"Audio " + std::u16string(1, char16_t(u'0' + i / 10 % 10)) + char16_t(u'0' + i % 10);
            // The pin keeps a copy of its name.
            audio_.push_back(static_cast<CTimelineAudioPin*>(
                AddPin(std::make_unique<CTimelineAudioPin>(this, name.c_str(), plan, i, start, stop))));
        }
    }
}

} // namespace editing
