// CSource: a push source filter; its output pins (CSourceStream) each run a streaming thread.
// Threads/locks as CBaseFilter; the pins' threads start at Pause and end at Stop.
// Ownership: the filter owns the pins added with AddPin.
#pragma once

#include "mediagraph/BaseFilter.h"
#include "mediagraph/BasePin.h"

#include <memory>
#include <vector>

namespace mg {

class CSourceStream;

class CSource : public CBaseFilter {
public:
    CSource(const char16_t* name, REFCLSID clsid);

    int GetPinCount() override { return int(pins_.size()); }
    CBasePin* GetPin(int n) override;
    // Takes ownership; the pins keep their order.
    CSourceStream* AddPin(std::unique_ptr<CSourceStream> pin);

protected:
    ~CSource() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::vector<std::unique_ptr<CSourceStream>> pins_;
};

} // namespace mg
