// CBaseRenderer and its input pin.
#include "mediagraph/BaseRenderer.h"

#include <chrono>

namespace mg {

// ---- input pin --------------------------------------------------------------------------------

CRendererInputPin::CRendererInputPin(CBaseRenderer* renderer, const char16_t* name, const char16_t* id)
    : CBaseInputPin(renderer, name, id), renderer_(renderer) {}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType& mt) { return renderer_->CheckMediaType(mt); }
HRESULT CRendererInputPin::GetMediaType(int position, CMediaType* mt) { return renderer_->GetMediaType(position, mt); }

HRESULT CRendererInputPin::SetMediaType(const CMediaType& mt) {
    HRESULT hr = CBaseInputPin::SetMediaType(mt);
    return FAILED(hr) ? hr : renderer_->SetMediaType(mt);
}

HRESULT CRendererInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : renderer_->CompleteConnect(receivePin);
}

HRESULT CRendererInputPin::BreakConnect() {
    renderer_->BreakConnect();
    return CBaseInputPin::BreakConnect();
}

HRESULT CRendererInputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    HRESULT hr = renderer_->PinQueryInterface(riid, ppv);
    if (SUCCEEDED(hr) && *ppv)
        return hr;
    return CBaseInputPin::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CRendererInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) {
    return renderer_->GetAllocatorRequirements(props);
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* sample) {
    std::lock_guard lock(renderer_->receiveLock_);
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    return renderer_->ReceiveSample(sample);
}

STDMETHODIMP CRendererInputPin::EndOfStream() {
    std::lock_guard lock(renderer_->receiveLock_);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return renderer_->ReceiveEndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush() {
    CBaseInputPin::BeginFlush();
    renderer_->WakeWaiters();
    return S_OK;
}

STDMETHODIMP CRendererInputPin::EndFlush() {
    std::lock_guard lock(renderer_->receiveLock_);
    {
        std::lock_guard wl(renderer_->waitLock_);
        renderer_->eos_ = false;
        renderer_->completeSent_ = false;
        renderer_->failed_ = false;
        renderer_->cued_ = false;
    }
    return CBaseInputPin::EndFlush();
}

// ---- filter -----------------------------------------------------------------------------------

CBaseRenderer::CBaseRenderer(const char16_t* name, REFCLSID clsid, const char16_t* pinName, const char16_t* pinId)
    : CBaseFilter(name, clsid),
      input_(std::make_unique<CRendererInputPin>(this, pinName, pinId)),
      seeking_(std::make_unique<CPosPassThru>(static_cast<IBaseFilter*>(this), input_.get())) {}

CBaseRenderer::~CBaseRenderer() = default;

CBasePin* CBaseRenderer::GetPin(int n) { return n == 0 ? input_.get() : nullptr; }

HRESULT CBaseRenderer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    if (riid == IID_IMediaSeeking)
        return GetInterface(seeking_.get(), ppv);
    return CBaseFilter::QueryInterfaceExtra(riid, ppv);
}

void CBaseRenderer::WakeWaiters() {
    {
        std::lock_guard wl(waitLock_);
        ++wakeups_;
    }
    waitCv_.notify_all();
}

void CBaseRenderer::SendCompleteLocked() {
    if (eos_ && !completeSent_ && !failed_ && State() == State_Running) {
        completeSent_ = true;
        NotifyEvent(EC_COMPLETE, S_OK, 0);
    }
}

STDMETHODIMP CBaseRenderer::Stop() {
    std::lock_guard lock(filterLock_);
    if (IsStopped())
        return S_OK;
    HRESULT hr = CBaseFilter::Stop(); // state first, then the allocator is decommitted
    WakeWaiters();
    std::lock_guard rl(receiveLock_); // the sample in progress is finished
    if (streaming_) {
        HRESULT h2 = OnStopStreaming();
        if (SUCCEEDED(hr))
            hr = h2;
        streaming_ = false;
    }
    return hr;
}

STDMETHODIMP CBaseRenderer::Pause() {
    std::lock_guard lock(filterLock_);
    if (IsStopped()) {
        {
            std::lock_guard rl(receiveLock_);
            {
                std::lock_guard wl(waitLock_);
                eos_ = completeSent_ = failed_ = cued_ = false;
            }
            seeking_->ResetRenderedPosition();
            if (input_->IsConnected()) {
                HRESULT hr = OnStartStreaming();
                if (FAILED(hr))
                    return hr;
                streaming_ = true;
            }
        }
        HRESULT hr = CBaseFilter::Pause();
        if (FAILED(hr)) {
            std::lock_guard rl(receiveLock_);
            if (streaming_)
                OnStopStreaming();
            streaming_ = false;
        }
        return hr;
    }
    HRESULT hr = CBaseFilter::Pause();
    WakeWaiters();
    return hr;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME tStart) {
    std::lock_guard lock(filterLock_);
    HRESULT hr = CBaseFilter::Run(tStart);
    if (FAILED(hr))
        return hr;
    {
        std::lock_guard wl(waitLock_);
        ++wakeups_;
        SendCompleteLocked();
    }
    waitCv_.notify_all();
    return S_OK;
}

bool CBaseRenderer::HasSeenEndOfStream() {
    std::lock_guard wl(waitLock_);
    return eos_;
}

HRESULT CBaseRenderer::StreamingError(HRESULT hr) {
    {
        std::lock_guard wl(waitLock_);
        failed_ = true;
    }
    input_->SetRuntimeError(hr);
    NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

STDMETHODIMP CBaseRenderer::GetState(DWORD msTimeout, FILTER_STATE* state) {
    if (!state)
        return E_POINTER;
    *state = State();
    if (*state != State_Paused || !input_->IsConnected())
        return S_OK;
    std::unique_lock wl(waitLock_);
    auto ready = [&] { return cued_ || eos_ || failed_ || State() != State_Paused; };
    if (msTimeout == 0xFFFFFFFF)
        waitCv_.wait(wl, ready);
    else
        waitCv_.wait_for(wl, std::chrono::milliseconds(msTimeout), ready);
    return ready() ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

bool CBaseRenderer::WaitForRenderTime(IMediaSample* sample) {
    ComPtr<IReferenceClock> clock = UsesClock() ? Clock() : nullptr;
    std::unique_lock wl(waitLock_);
    if (!cued_) {
        cued_ = true;
        waitCv_.notify_all();
    }
    for (;;) {
        // Paused: hold the sample until Run.
        while (State() == State_Paused && !RendersWhilePaused()) {
            if (input_->IsFlushing())
                return false;
            unsigned w = wakeups_;
            waitCv_.wait(wl, [&] { return wakeups_ != w; });
        }
        if (State() == State_Paused && RendersWhilePaused())
            return !input_->IsFlushing();
        if (State() != State_Running || input_->IsFlushing())
            return false;
        if (!clock)
            return true;
        REFERENCE_TIME start = 0, end = 0;
        if (FAILED(sample->GetTime(&start, &end)))
            return true;
        bool paused = false;
        while (!paused) {
            REFERENCE_TIME now = 0;
            if (FAILED(clock->GetTime(&now)))
                return true;
            REFERENCE_TIME wait = start + StartTime() - now;
            if (wait <= 0)
                return true;
            unsigned w = wakeups_;
            waitCv_.wait_for(wl, std::chrono::microseconds(wait / 10), [&] { return wakeups_ != w; });
            // Paused while waiting for its time: the sample waits for Run again (the new start
            // time decides when it is due).
            paused = State() == State_Paused;
            if (!paused && (State() != State_Running || input_->IsFlushing()))
                return false;
        }
    }
}

HRESULT CBaseRenderer::ReceiveSample(IMediaSample* sample) {
    if (!WaitForRenderTime(sample))
        return IsStopped() ? VFW_E_WRONG_STATE : S_FALSE;
    HRESULT hr = DoRenderSample(sample);
    if (FAILED(hr))
        return StreamingError(hr);
    // Stream samples (to a file writer) carry byte offsets, not times.
    REFERENCE_TIME s = 0, e = 0;
    if (input_->CurrentMediaType().majortype != MEDIATYPE_Stream && SUCCEEDED(sample->GetTime(&s, &e)))
        seeking_->SetRenderedPosition(e + input_->SegmentStart());
    return S_OK;
}

HRESULT CBaseRenderer::ReceiveEndOfStream() {
    HRESULT hr = OnEndOfStream();
    if (FAILED(hr))
        return StreamingError(hr);
    std::lock_guard wl(waitLock_);
    eos_ = true;
    SendCompleteLocked();
    waitCv_.notify_all();
    return S_OK;
}

} // namespace mg
