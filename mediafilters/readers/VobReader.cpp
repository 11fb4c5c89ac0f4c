// CVobReader ("Vob Reader"): an asynchronous source filter that presents one DVD title (the
// chosen sector ranges of a title set's VOB files) as a single MPEG-2 program stream.
//
// Class identifier: {A5719230-3F69-41A3-B421-BA0217A23173}.
// Pins: "Output" (identifier "Output"), output, pull model (IAsyncReader): MEDIATYPE_Stream /
// MEDIASUBTYPE_MPEG2_PROGRAM, or the type given to Load; the pin exists once a file set is loaded.
// Threads: IFileSourceFilter and IVobReader on the program's thread; reads on the reader's worker
// thread and the downstream filter's threads.
// Locks: the stream's own lock guards files, ranges and positions (the reader also serialises
// its reads); the filter lock guards the name and the output type.
// Ownership: the filter owns the stream (destroyed after the reader's worker has stopped) and
// the pin; samples belong to the downstream allocator, filled by the worker.
#include "VobReader.h"

#include "core/Stream.h"
#include "core/Text.h"

#include <cstdint>
#include <cstring>

namespace readers {

CVobReader::CVobReader() : mg::CAsyncReader(u"Vob Reader", CLSID_VobReader, &vobStream) {}

HRESULT CVobReader::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IVobReader)
        return mg::GetInterface(static_cast<IVobReader*>(this), ppv);
    if (riid == IID_IFileSourceFilter)
        return mg::GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CAsyncReader::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CVobReader::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    std::u16string name(fileName);
    if (!vobStream.Open(core::Utf16ToUtf8(name)))
        return E_FAIL;
    name_ = name;
    mg::CMediaType type;
    if (mt) {
        type = *mt;
    } else {
        type = mg::CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM);
    }
    type.SetTemporalCompression(true);
    type.SetSampleSize(1);
    SetStreamType(type);
    return S_OK;
}

STDMETHODIMP CVobReader::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    *fileName = mg::CoTaskStrDup(name_);
    if (!*fileName)
        return E_OUTOFMEMORY;
    if (mt) {
        *mt = AM_MEDIA_TYPE{};
        if (FAILED(CopyMediaType(mt, &StreamType())))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CVobReader::AddSectorRange(long first, long end) {
    // Sector numbers are 32-bit; wider values would wrap into other sectors.
    if (first < INT32_MIN || first > INT32_MAX || end < INT32_MIN || end > INT32_MAX)
        return E_INVALIDARG;
    return vobStream.AddRange(std::int32_t(first), std::int32_t(end));
}

STDMETHODIMP CVobReader::ClearSectorRanges() {
    vobStream.ClearRanges();
    return S_OK;
}

STDMETHODIMP CVobReader::GetSize(LONGLONG* size) {
    if (!size)
        return E_POINTER;
    *size = LONGLONG(vobStream.StreamSize());
    return S_OK;
}

STDMETHODIMP CVobReader::SetPointer(LONGLONG position) { return vobStream.SetPointer(position); }

STDMETHODIMP CVobReader::Read(BYTE* buffer, long count) { return vobStream.Read(buffer, count); }

} // namespace readers
