// CMediaTimeSeeking: the parts of IMediaSeeking that are the same for every pin that knows only
// media time at rate 1 (time formats, conversions, capabilities, rate, preroll, duration =
// stop position). The pin supplies the positions; its IUnknown answers for this interface.
#pragma once

#include "mediagraph/GraphInterfaces.h"

namespace mg {

class CMediaTimeSeeking : public IMediaSeeking {
public:
    explicit CMediaTimeSeeking(DWORD capabilities) : capabilities_(capabilities) {}

    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    // Earliest 0, latest the stop position.
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

protected:
    ~CMediaTimeSeeking() = default;

private:
    const DWORD capabilities_;
};

} // namespace mg
