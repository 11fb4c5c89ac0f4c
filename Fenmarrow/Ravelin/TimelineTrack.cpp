// CTimelineTrack: clips, sorted insertion, moves and duplicates.
#include "TimelineTrack.h"

#include "ServerClasses.h"

#include <algorithm>

std::span<const com::DispatchEntry<CTimelineTrack>> CTimelineTrack::DispatchTable() {
    using T = CTimelineTrack;
    using I = ITimelineTrack;
    static const com::DispatchEntry<T> kTable[] = {
        {u"AddClip", 1, &T::Dispatch<&I::AddClip>},
        {u"RemoveClip", 2, &T::Dispatch<&I::RemoveClip>},
        {u"GetClipCount", 3, &T::Dispatch<&I::GetClipCount>},
        {u"GetFirstHandle", 4, &T::Dispatch<&I::GetFirstHandle>},
        {u"GetNextHandle", 5, &T::Dispatch<&I::GetNextHandle>},
        {u"GetClipBounds", 6, &T::Dispatch<&I::GetClipBounds>},
        {u"SetClipBounds", 7, &T::Dispatch<&I::SetClipBounds>},
        {u"GetClipCrop", 8, &T::Dispatch<&I::GetClipCrop>},
        {u"SetClipCrop", 9, &T::Dispatch<&I::SetClipCrop>},
        {u"GetClipSource", 10, &T::Dispatch<&I::GetClipSource>},
        {u"SetTrackType", 11, &T::Dispatch<&I::SetTrackType>},
        {u"GetTrackType", 12, &T::Dispatch<&I::GetTrackType>},
        {u"SetHeight", 13, &T::Dispatch<&I::SetHeight>},
        {u"GetHeight", 14, &T::Dispatch<&I::GetHeight>},
        {u"MoveClip", 16, &T::Dispatch<&I::MoveClip>},
        {u"IsClipInTrack", 17, &T::Dispatch<&I::IsClipInTrack>},
        {u"CheckMove", 18, &T::Dispatch<&I::CheckMove>},
        {u"Title", 19, &T::TitleProperty},
        {u"SetPropertyPage", 20, &T::Dispatch<&I::SetPropertyPage>},
        {u"GetPropertyPage", 21, &T::Dispatch<&I::GetPropertyPage>},
        {u"SetParent", 22, &T::Dispatch<&I::SetParent>},
        {u"GetParent", 23, &T::Dispatch<&I::GetParent>},
        {u"Duplicate", 24, &T::Dispatch<&I::Duplicate>},
    };
    return kTable;
}

HRESULT CTimelineTrack::TitleProperty(WORD flags, DISPPARAMS& params, VARIANT* result) {
    if (flags & DISPATCH_PROPERTYPUT)
        return Dispatch<&ITimelineTrack::put_Title>(flags, params, result);
    return Dispatch<&ITimelineTrack::get_Title>(flags, params, result);
}

HRESULT CTimelineTrack::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAbstractData) {
        *ppv = static_cast<IAbstractData*>(this);
        AddRef();
        return S_OK;
    }
    return QueryDispatch(riid, ppv);
}

void CTimelineTrack::OnFinalRelease() {
    parent_.Reset();
    clips_.clear();
}

HRESULT CTimelineTrack::SetData(GUID guidType, BYTE* pData, long nByteCount) {
    return data_.Set(guidType, pData, nByteCount);
}

HRESULT CTimelineTrack::GetData(GUID guidType, BYTE* pData, long nByteCount) {
    return data_.Get(guidType, pData, nByteCount);
}

CTimelineTrack::Clip CTimelineTrack::MakeClip(LONGLONG position, ITimelineSource* source, ULONGLONG handle) {
    LONGLONG d = 0;
    if (!source || FAILED(source->GetDuration(&d)))
        d = 0;
    Clip c;
    c.crop = CSection(0, d);
    c.bounds = CSection(position, position + (d > 0 ? d : RAVELIN_PLACEHOLDER_LENGTH));
    c.source = source;
    c.handle = handle;
    return c;
}

void CTimelineTrack::Insert(Clip clip) {
    // After the last clip that begins strictly earlier, or at the head.
    std::size_t at = 0;
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].bounds.begin < clip.bounds.begin)
            at = i + 1;
    clips_.insert(clips_.begin() + std::ptrdiff_t(at), std::move(clip));
}

std::vector<CTimelineTrack::Clip>::iterator CTimelineTrack::Find(ULONGLONG handle) {
    return std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.handle == handle; });
}

HRESULT CTimelineTrack::AddClip(LONGLONG nPosition, ITimelineSource* pClip, ULONGLONG* pnClipHandle) {
    if (!pClip)
        return E_POINTER;
    ULONGLONG handle = ravelin::NewClipHandle();
    Insert(MakeClip(nPosition, pClip, handle));
    if (pnClipHandle)
        *pnClipHandle = handle;
    return S_OK;
}

HRESULT CTimelineTrack::RemoveClip(ULONGLONG nClipHandle) {
    auto it = Find(nClipHandle);
    if (it == clips_.end())
        return E_FAIL;
    Clip gone = std::move(*it); // the source is released after the list is consistent again
    clips_.erase(it);
    return S_OK;
}

HRESULT CTimelineTrack::GetClipCount(long* pnClipCount) {
    if (!pnClipCount)
        return E_POINTER;
    *pnClipCount = long(clips_.size());
    return S_OK;
}

HRESULT CTimelineTrack::GetFirstHandle(ULONGLONG* pnClipHandle) {
    if (!pnClipHandle)
        return E_POINTER;
    *pnClipHandle = clips_.empty() ? 0 : clips_.front().handle;
    return S_OK;
}

HRESULT CTimelineTrack::GetNextHandle(ULONGLONG* pnClipHandle) {
    if (!pnClipHandle)
        return E_POINTER;
    auto it = Find(*pnClipHandle);
    if (it == clips_.end()) {
        *pnClipHandle = 0;
        return E_FAIL;
    }
    ++it;
    *pnClipHandle = it == clips_.end() ? 0 : it->handle;
    return S_OK;
}

HRESULT CTimelineTrack::ReadSection(ULONGLONG handle, CSection Clip::*which, LONGLONG* begin, LONGLONG* end) {
    if (!begin || !end)
        return E_POINTER;
    auto it = Find(handle);
    if (it == clips_.end())
        return E_INVALIDARG;
    *begin = ((*it).*which).begin;
    *end = ((*it).*which).end;
    return S_OK;
}

HRESULT CTimelineTrack::GetClipBounds(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) {
    return ReadSection(nClipHandle, &Clip::bounds, pnBegin, pnEnd);
}

HRESULT CTimelineTrack::SetClipBounds(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) {
    auto it = Find(nClipHandle);
    if (it == clips_.end())
        return E_INVALIDARG;
    Clip c = std::move(*it);
    clips_.erase(it);
    c.bounds = CSection(nBegin, nEnd);
    Insert(std::move(c));
    return S_OK;
}

HRESULT CTimelineTrack::GetClipCrop(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) {
    return ReadSection(nClipHandle, &Clip::crop, pnBegin, pnEnd);
}

HRESULT CTimelineTrack::SetClipCrop(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) {
    auto it = Find(nClipHandle);
    if (it == clips_.end())
        return E_INVALIDARG;
    it->crop = CSection(nBegin, nEnd);
    return S_OK;
}

HRESULT CTimelineTrack::GetClipSource(ULONGLONG nClipHandle, ITimelineSource** ppSource) {
    if (!ppSource)
        return E_POINTER;
    *ppSource = nullptr;
    auto it = Find(nClipHandle);
    if (it == clips_.end())
        return E_INVALIDARG;
    *ppSource = ComPtr<ITimelineSource>(it->source).Detach();
    return S_OK;
}

HRESULT CTimelineTrack::SetTrackType(GUID guidType) {
    type_ = guidType;
    return S_OK;
}

HRESULT CTimelineTrack::GetTrackType(GUID* pguidType) {
    if (!pguidType)
        return E_POINTER;
    *pguidType = type_;
    return S_OK;
}

HRESULT CTimelineTrack::SetHeight(long nHeight) {
    height_ = nHeight;
    return S_OK;
}

HRESULT CTimelineTrack::GetHeight(long* pnHeight) {
    if (!pnHeight)
        return E_POINTER;
    *pnHeight = height_;
    return S_OK;
}

HRESULT CTimelineTrack::MoveClip(ITimelineTrack* pSourceTrack, LONGLONG nTimeDelta, ULONGLONG nClipHandle) {
    if (!pSourceTrack)
        return E_POINTER;
    CSection bounds, crop;
    ComPtr<ITimelineSource> source;
    if (FAILED(pSourceTrack->GetClipBounds(nClipHandle, &bounds.begin, &bounds.end)) ||
        FAILED(pSourceTrack->GetClipCrop(nClipHandle, &crop.begin, &crop.end)) ||
        FAILED(pSourceTrack->GetClipSource(nClipHandle, source.GetAddressOf())) || !source)
        return E_FAIL;
    bounds.begin += nTimeDelta;
    bounds.end += nTimeDelta;
    Clip moved = MakeClip(bounds.begin, source.Get(), nClipHandle);
    moved.bounds = bounds;
    moved.crop = crop;
    if (HRESULT hr = pSourceTrack->RemoveClip(nClipHandle); FAILED(hr))
        return hr;
    Insert(std::move(moved));
    return S_OK;
}

HRESULT CTimelineTrack::IsClipInTrack(ULONGLONG nClipHandle, VARIANT_BOOL* pvbClipFound) {
    if (!pvbClipFound)
        return E_POINTER;
    *pvbClipFound = Find(nClipHandle) != clips_.end() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CTimelineTrack::CheckMove(ITimelineTrack* pSourceTrack, ULONGLONG, LONGLONG nBegin, LONGLONG,
                                  LONGLONG* pnTimeDelta, long* pnTrackDelta) {
    if (!pnTimeDelta || !pnTrackDelta)
        return E_POINTER;
    if (*pnTrackDelta != 0) {
        GUID from{};
        if (!pSourceTrack || FAILED(pSourceTrack->GetTrackType(&from)) || from != type_)
            *pnTrackDelta = 0;
    }
    *pnTimeDelta = std::max(*pnTimeDelta, -nBegin);
    return S_OK;
}

HRESULT CTimelineTrack::get_Title(BSTR* pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = core::AllocBstrUtf8(title_);
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTimelineTrack::put_Title(BSTR newVal) {
    title_ = core::BstrToUtf8(newVal);
    return S_OK;
}

HRESULT CTimelineTrack::SetPropertyPage(GUID clsidPropertyPage) {
    page_ = clsidPropertyPage;
    return S_OK;
}

HRESULT CTimelineTrack::GetPropertyPage(GUID* pclsidPropertyPage) {
    if (!pclsidPropertyPage)
        return E_POINTER;
    *pclsidPropertyPage = page_;
    return S_OK;
}

HRESULT CTimelineTrack::SetParent(IUnknown* pParent) {
    parent_.Reset();
    if (!pParent)
        return S_OK;
    return pParent->QueryInterface(IID_ITimeline, parent_.GetVoidAddress());
}

HRESULT CTimelineTrack::GetParent(IUnknown** ppParent) {
    if (!ppParent)
        return E_POINTER;
    *ppParent = nullptr;
    if (parent_)
        return parent_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppParent));
    return S_OK;
}

HRESULT CTimelineTrack::Duplicate(ITimelineTrack** ppDuplicateTrack) {
    if (!ppDuplicateTrack)
        return E_POINTER;
    *ppDuplicateTrack = nullptr;
    ComPtr<ITimelineTrack> copy;
    HRESULT hr = ravelin::CreateServerObject(CLSID_TimelineTrack, copy);
    if (FAILED(hr))
        return hr;
    if (parent_)
        copy->SetParent(parent_.Get());
    copy->SetTrackType(type_);
    copy->SetHeight(height_);
    core::Bstr title = core::Bstr::FromUtf8(title_);
    copy->put_Title(title);
    copy->SetPropertyPage(page_);
    for (const Clip& c : clips_) {
        ComPtr<ITimelineSource> source;
        if (FAILED(hr = c.source->Duplicate(source.GetAddressOf())))
            return hr;
        ULONGLONG handle = 0;
        if (FAILED(hr = copy->AddClip(c.bounds.begin, source.Get(), &handle)) ||
            FAILED(hr = copy->SetClipBounds(handle, c.bounds.begin, c.bounds.end)) ||
            FAILED(hr = copy->SetClipCrop(handle, c.crop.begin, c.crop.end)))
            return hr;
    }
    if (FAILED(hr = data_.CopyInto(copy.Get())))
        return hr;
    *ppDuplicateTrack = copy.Detach();
    return S_OK;
}
