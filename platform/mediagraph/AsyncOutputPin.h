// CAsyncOutputPin: the pull-model output pin of an asynchronous reader (IAsyncReader). The
// downstream filter (a demultiplexer) asks for an allocator and issues reads; nothing is pushed.
// Threads: IAsyncReader calls come from the downstream filter's threads and go to the worker
// (CAsyncIo). Connection as CBasePin. Ownership: the reader filter owns the pin and the worker.
#pragma once

#include "mediagraph/AsyncIo.h"
#include "mediagraph/BasePin.h"

namespace mg {

class CAsyncReader;

class CAsyncOutputPin : public CBasePin, public IAsyncReader {
public:
    CAsyncOutputPin(CAsyncReader* reader, CAsyncIo* io, const char16_t* name = u"Output", const char16_t* id = u"Output");

    MG_DECLARE_IUNKNOWN(CBasePin)

    // IAsyncReader's flush (IPin's of the same name is never called on an output pin).
    STDMETHODIMP BeginFlush() override { return io_->BeginFlush(); }
    STDMETHODIMP EndFlush() override { return io_->EndFlush(); }

    // IAsyncReader
    STDMETHODIMP RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual) override;
    STDMETHODIMP Request(IMediaSample* sample, DWORD_PTR user) override;
    STDMETHODIMP WaitForNext(DWORD msTimeout, IMediaSample** sample, DWORD_PTR* user) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* sample) override;
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;

    HRESULT CheckMediaType(const CMediaType& mt) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CAsyncReader* reader_;
    CAsyncIo* io_;
};

} // namespace mg
