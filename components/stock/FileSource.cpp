// CFileSource: the async file source filter.
#include "FileSource.h"

#include "core/Text.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>
#include <vector>

namespace stock {

GUID ProbeStreamSubtype(const BYTE* data, std::size_t size, const std::string& fileName) {
    // FFmpeg wants zeroed padding after the probe data.
    std::vector<unsigned char> buf(size + AVPROBE_PADDING_SIZE, 0);
    if (size)
        std::memcpy(buf.data(), data, size);
    AVProbeData pd{};
    pd.filename = fileName.c_str();
    pd.buf = buf.data();
    pd.buf_size = int(size);
    const AVInputFormat* f = av_probe_input_format(&pd, 1);
    if (!f || !f->name)
        return GUID_NULL;
    std::string name = f->name;
    struct Map {
        const char* name;
        GUID subtype;
    };
    static const Map kMap[] = {
        {"mpeg", MEDIASUBTYPE_MPEG2_PROGRAM},
        {"mpegts", MEDIASUBTYPE_MPEG2_TRANSPORT},
        {"mpegvideo", MEDIASUBTYPE_MPEG2_VIDEO},
        {"mov,mp4,m4a,3gp,3g2,mj2", MEDIASUBTYPE_MP4},
        {"avi", MEDIASUBTYPE_Avi},
        {"wav", MEDIASUBTYPE_WAVE},
        {"asf", MEDIASUBTYPE_Asf},
        {"matroska,webm", MEDIASUBTYPE_Matroska},
        {"flv", MEDIASUBTYPE_FLV},
        {"mp3", MEDIASUBTYPE_MPEG1Audio},
        {"ac3", MEDIASUBTYPE_DOLBY_AC3},
        {"aac", MEDIASUBTYPE_MPEG_ADTS_AAC},
        {"dv", MEDIASUBTYPE_dvsd},
    };
    for (const Map& m : kMap)
        if (name == m.name)
            return m.subtype;
    return GUID_NULL;
}

CFileSource::CFileSource() : CAsyncReader(u"File Source (Async.)", CLSID_AsyncReader, &file_) {}

HRESULT CFileSource::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileSourceFilter)
        return mg::GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CAsyncReader::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CFileSource::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    if (pin_->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    std::string path = core::Utf16ToUtf8(fileName);
    HRESULT hr = file_.Open(path);
    if (FAILED(hr))
        return hr;
    path_ = fileName;
    mg::CMediaType type(MEDIATYPE_Stream);
    if (mt) {
        type = *mt;
    } else {
        std::vector<BYTE> head(256 * 1024);
        LONG got = 0;
        file_.Read(0, LONG(head.size()), head.data(), &got);
        type.subtype = ProbeStreamSubtype(head.data(), std::size_t(got), path);
    }
    SetStreamType(type);
    return S_OK;
}

STDMETHODIMP CFileSource::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(filterLock_);
    *fileName = nullptr;
    if (path_.empty())
        return E_FAIL;
    *fileName = mg::CoTaskStrDup(path_);
    if (!*fileName)
        return E_OUTOFMEMORY;
    if (mt)
        return CopyMediaType(mt, &StreamType());
    return S_OK;
}

} // namespace stock
