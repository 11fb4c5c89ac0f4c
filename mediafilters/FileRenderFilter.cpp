// CFileRenderFilter: the raw bytes of every sample into one file.
#include "FileRenderFilter.h"

namespace wexbridge {

CFileRenderFilter::CFileRenderFilter() : CFileSinkRenderer(u"File Render Filter", CLSID_FileRenderFilter) {}

HRESULT CFileRenderFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileRenderer)
        return mg::GetInterface(static_cast<IFileRenderer*>(this), ppv);
    return CFileSinkRenderer::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CFileRenderFilter::SetMediaType(GUID majorType, GUID subType) {
    std::lock_guard lock(typesLock_);
    major_ = majorType;
    sub_ = subType;
    return S_OK;
}

HRESULT CFileRenderFilter::CheckMediaType(const mg::CMediaType& mt) {
    std::lock_guard lock(typesLock_);
    if (major_ != GUID_NULL && mt.majortype != major_)
        return S_FALSE;
    if (sub_ != GUID_NULL && mt.subtype != sub_)
        return S_FALSE;
    return S_OK;
}

HRESULT CFileRenderFilter::OnStartStreaming() {
    std::u16string name = FileName();
    if (name.empty())
        return S_OK;
    return file_.Create(name);
}

HRESULT CFileRenderFilter::DoRenderSample(IMediaSample* sample) {
    if (!file_.IsOpen())
        return S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long length = sample->GetActualDataLength();
    if (!data || length <= 0)
        return S_OK;
    LONGLONG offset = 0, end = 0;
    if (sample->GetMediaTime(&offset, &end) == S_OK && offset >= 0)
        return file_.WriteAt(static_cast<unsigned long long>(offset), data, std::size_t(length));
    return file_.Write(data, std::size_t(length));
}

HRESULT CFileRenderFilter::OnStopStreaming() {
    HRESULT hr = file_.Close();
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

} // namespace wexbridge
