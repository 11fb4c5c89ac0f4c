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
#pragma once

#include "ReaderInterfaces.h"
#include "VobStream.h"

#include <string>

namespace readers {

// Holds the stream so that it is built before and destroyed after the reader that reads it.
struct VobStreamHolder {
    CVobStream vobStream;
};

class CVobReader : private VobStreamHolder, public mg::CAsyncReader, public IVobReader, public IFileSourceFilter {
public:
    CVobReader();

    MG_DECLARE_IUNKNOWN(mg::CAsyncReader)

    // IFileSourceFilter
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) override;
    // IVobReader
    STDMETHODIMP AddSectorRange(long first, long end) override;
    STDMETHODIMP ClearSectorRanges() override;
    STDMETHODIMP GetSize(LONGLONG* size) override;
    STDMETHODIMP SetPointer(LONGLONG position) override;
    STDMETHODIMP Read(BYTE* buffer, long count) override;

    bool HasStream() override { return vobStream.IsOpen(); }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::u16string name_;
};

} // namespace readers
