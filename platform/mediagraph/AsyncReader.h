// CAsyncReader: a source filter with one pull-model output pin ("Output") over a CAsyncStream,
// typed MEDIATYPE_Stream with the subtype the derived filter determined.
// Threads: the worker (CAsyncIo) reads; control calls as CBaseFilter.
// Ownership: the filter owns the pin, the worker and (through the derived class) the stream.
#pragma once

#include "mediagraph/AsyncIo.h"
#include "mediagraph/AsyncOutputPin.h"
#include "mediagraph/BaseFilter.h"

#include <memory>

namespace mg {

class CAsyncReader : public CBaseFilter, public IAMFilterMiscFlags {
public:
    CAsyncReader(const char16_t* name, REFCLSID clsid, CAsyncStream* stream);

    MG_DECLARE_IUNKNOWN(CBaseFilter)
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    // The type offered on the output pin; set before connecting.
    void SetStreamType(const CMediaType& mt);
    const CMediaType& StreamType() const { return type_; }
    // False while nothing is loaded: the pin then does not exist.
    virtual bool HasStream() { return true; }

protected:
    ~CAsyncReader() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

    CMediaType type_;
    CAsyncIo io_;
    std::unique_ptr<CAsyncOutputPin> pin_;
};

} // namespace mg
