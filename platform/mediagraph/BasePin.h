// CBasePin: connection logic shared by input and output pins, with a display name (QueryPinInfo)
// and a separate identifier (QueryId, FindPin).
//
// Threads: Connect/ReceiveConnection/Disconnect come from the graph's control thread while the
// filter is stopped; EndOfStream/flush/NewSegment come from the upstream streaming thread.
// Locks: connection state is guarded by the owning filter's lock.
// Ownership: the filter owns the pin; AddRef/Release go to the filter. A connected pin holds a
// reference on its peer (released by Disconnect).
#pragma once

#include "mediagraph/BaseFilter.h"
#include "mediagraph/MediaType.h"

#include <string>

namespace mg {

class CBasePin : public IPin {
public:
    CBasePin(CBaseFilter* filter, const char16_t* name, const char16_t* id, PIN_DIRECTION dir);
    virtual ~CBasePin();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return filter_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter_->Release(); }

    STDMETHODIMP Connect(IPin* receive, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* dir) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** out) override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override = 0;
    STDMETHODIMP EndFlush() override = 0;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // Hooks for the derived pins.
    // S_OK when the pin accepts the type.
    virtual HRESULT CheckMediaType(const CMediaType& mt) = 0;
    // Preferred types, position 0...; VFW_S_NO_MORE_ITEMS past the last.
    virtual HRESULT GetMediaType(int position, CMediaType* mt);
    // The connection's type has been agreed.
    virtual HRESULT SetMediaType(const CMediaType& mt);
    // Before the type is agreed: direction check; derived pins check interfaces of the peer.
    virtual HRESULT CheckConnect(IPin* pin);
    // After both sides agreed (output pins negotiate the allocator here).
    virtual HRESULT CompleteConnect(IPin* receivePin);
    // Undo what CheckConnect/CompleteConnect set up.
    virtual HRESULT BreakConnect();
    // Filter going from stopped to paused / back to stopped (connected pins only).
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }

    bool IsConnected() const { return connected_ != nullptr; }
    IPin* GetConnected() const { return connected_.Get(); }
    const CMediaType& CurrentMediaType() const { return mt_; }
    PIN_DIRECTION Direction() const { return dir_; }
    const std::u16string& Name() const { return name_; }
    const std::u16string& Id() const { return id_; }
    CBaseFilter* Filter() const { return filter_; }
    REFERENCE_TIME SegmentStart() const { return segStart_; }
    REFERENCE_TIME SegmentStop() const { return segStop_; }
    double SegmentRate() const { return segRate_; }

protected:
    virtual HRESULT QueryInterfaceExtra(REFIID, void**) { return E_NOINTERFACE; }
    HRESULT AttemptConnection(IPin* receive, const CMediaType& mt);
    HRESULT TryMediaTypes(IPin* receive, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types);
    HRESULT AgreeMediaType(IPin* receive, const AM_MEDIA_TYPE* partial);

    CBaseFilter* filter_;
    std::u16string name_;
    std::u16string id_;
    PIN_DIRECTION dir_;
    ComPtr<IPin> connected_;
    CMediaType mt_;
    REFERENCE_TIME segStart_ = 0, segStop_ = 0x7FFFFFFFFFFFFFFFLL;
    double segRate_ = 1.0;
};

} // namespace mg
