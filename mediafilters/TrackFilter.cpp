// CTrackFilter: gain and peak levels per buffer.
#include "TrackFilter.h"

#include "AudioFormat.h"

#include <cmath>

namespace wexbridge {

CTrackFilter::CTrackFilter() : mg::CTransInPlaceFilter(u"Track Filter", CLSID_TrackFilter) {}

HRESULT CTrackFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_ITrackFilter)
        return mg::GetInterface(static_cast<ITrackFilter*>(this), ppv);
    return mg::CTransInPlaceFilter::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CTrackFilter::SetGain(float gain) {
    gain_.store(gain, std::memory_order_relaxed);
    return S_OK;
}

STDMETHODIMP CTrackFilter::GetLevel(REFERENCE_TIME time, float* level) {
    if (!level)
        return E_POINTER;
    *level = 0;
    std::lock_guard lock(queueLock_);
    while (!levels_.empty() && levels_.front().stop < time)
        levels_.pop_front();
    if (!levels_.empty() && time >= levels_.front().start)
        *level = levels_.front().peak;
    return S_OK;
}

void CTrackFilter::AddLevel(float peak, REFERENCE_TIME start, REFERENCE_TIME stop) {
    std::lock_guard lock(queueLock_);
    if (levels_.size() < kMaxLevels)
        levels_.push_back({peak, start, stop});
}

HRESULT CTrackFilter::CheckInputType(const mg::CMediaType& in) {
    return CheckAudioType(in);
}

HRESULT CTrackFilter::SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) {
    if (dir == PINDIR_INPUT)
        return CheckAudioType(mt, &format_);
    return S_OK;
}

HRESULT CTrackFilter::StartStreaming() {
    std::lock_guard lock(queueLock_);
    levels_.clear();
    return S_OK;
}

HRESULT CTrackFilter::Transform(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data)
        return S_OK;
    std::size_t count = SampleCount(format_, sample->GetActualDataLength());
    float* values = nullptr;
    if (IsFloatFormat(format_)) {
        values = reinterpret_cast<float*>(data); // float streams are processed in place
    } else {
        work_.resize(count);
        ToFloats(format_, data, work_.data(), count);
        values = work_.data();
    }
    float gain = gain_.load(std::memory_order_relaxed);
    float peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        values[i] *= gain;
        peak = std::max(peak, std::fabs(values[i]));
    }
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT th = sample->GetTime(&start, &stop);
    if (th == VFW_S_NO_STOP_TIME)
        stop = start;
    AddLevel(peak, start, stop);
    if (!IsFloatFormat(format_))
        FromFloats(format_, values, data, count);
    return S_OK;
}

} // namespace wexbridge
