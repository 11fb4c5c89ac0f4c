// CAsyncOutputPin: IAsyncReader on top of CAsyncIo.
#include "mediagraph/AsyncOutputPin.h"

#include "mediagraph/AsyncReader.h"
#include "mediagraph/MemAllocator.h"

#include <algorithm>

namespace mg {

CAsyncOutputPin::CAsyncOutputPin(CAsyncReader* reader, CAsyncIo* io, const char16_t* name, const char16_t* id)
    : CBasePin(reader, name, id, PINDIR_OUTPUT), reader_(reader), io_(io) {}

HRESULT CAsyncOutputPin::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAsyncReader)
        return GetInterface(static_cast<IAsyncReader*>(this), ppv);
    return CBasePin::QueryInterfaceExtra(riid, ppv);
}

HRESULT CAsyncOutputPin::CheckMediaType(const CMediaType& mt) {
    const CMediaType& mine = reader_->StreamType();
    if (mt.majortype != mine.majortype)
        return S_FALSE;
    if (mt.subtype != GUID_NULL && mine.subtype != GUID_NULL && mt.subtype != mine.subtype)
        return S_FALSE;
    return S_OK;
}

HRESULT CAsyncOutputPin::GetMediaType(int position, CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = reader_->StreamType();
    return S_OK;
}

HRESULT CAsyncOutputPin::CheckConnect(IPin* pin) { return CBasePin::CheckConnect(pin); }

HRESULT CAsyncOutputPin::BreakConnect() {
    io_->BeginFlush();
    io_->Shutdown();
    io_->EndFlush();
    return S_OK;
}

STDMETHODIMP CAsyncOutputPin::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual) {
    if (!props || !actual)
        return E_POINTER;
    *actual = nullptr;
    ALLOCATOR_PROPERTIES want = *props;
    want.cbAlign = std::max<long>(want.cbAlign, 1);
    ALLOCATOR_PROPERTIES got{};
    if (preferred && SUCCEEDED(preferred->SetProperties(&want, &got))) {
        preferred->AddRef();
        *actual = preferred;
        return S_OK;
    }
    ComPtr<IMemAllocator> a = CMemAllocator::Create();
    if (!a)
        return E_OUTOFMEMORY;
    HRESULT hr = a->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    *actual = a.Detach();
    return S_OK;
}

STDMETHODIMP CAsyncOutputPin::Request(IMediaSample* sample, DWORD_PTR user) { return io_->Request(sample, user); }

STDMETHODIMP CAsyncOutputPin::WaitForNext(DWORD msTimeout, IMediaSample** sample, DWORD_PTR* user) {
    return io_->WaitForNext(msTimeout, sample, user);
}

STDMETHODIMP CAsyncOutputPin::SyncReadAligned(IMediaSample* sample) { return io_->SyncReadAligned(sample); }

STDMETHODIMP CAsyncOutputPin::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
    return io_->SyncRead(position, length, buffer);
}

STDMETHODIMP CAsyncOutputPin::Length(LONGLONG* total, LONGLONG* available) { return io_->Length(total, available); }

} // namespace mg
