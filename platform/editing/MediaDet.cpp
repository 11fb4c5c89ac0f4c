// CMediaDet: the media detector over the codec engine's hardened demuxer (local files only, any
// container), with one FrameReader kept open for the pictures of the selected video stream.
//
// Threads: one thread at a time, like the platform's object.
#include "MediaDet.h"

#include "FrameReader.h"
#include "editing/AMTimeline.h"
#include "editing/RenderEngine.h"

#include "ByteSource.h"
#include "Demuxer.h"
#include "com/Com.h"
#include "com/Server.h"
#include "core/ComObject.h"
#include "mediagraph/MediaType.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace {

// The largest picture GetBitmapBits draws (side in pixels).
constexpr long kMaxSide = 8192;

class CMediaDet final : public core::ComObject<IMediaDet> {
public:
    STDMETHODIMP get_Filter(IUnknown** filter) override {
        if (!filter)
            return E_POINTER;
        *filter = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP put_Filter(IUnknown*) override { return E_NOTIMPL; }

    STDMETHODIMP get_OutputStreams(long* count) override {
        if (!count)
            return E_POINTER;
        if (!demuxer_.IsOpen())
            return E_FAIL;
        *count = demuxer_.StreamCount();
        return S_OK;
    }
    STDMETHODIMP get_CurrentStream(long* stream) override {
        if (!stream)
            return E_POINTER;
        *stream = current_;
        return S_OK;
    }
    STDMETHODIMP put_CurrentStream(long stream) override {
        if (!demuxer_.IsOpen())
            return E_FAIL;
        if (stream < 0 || stream >= demuxer_.StreamCount())
            return E_INVALIDARG;
        if (stream != current_)
            reader_.reset();
        current_ = stream;
        return S_OK;
    }
    STDMETHODIMP get_StreamType(GUID* majorType) override {
        if (!majorType)
            return E_POINTER;
        const AVStream* st = Current();
        if (!st)
            return E_FAIL;
        *majorType = MajorType(st);
        return S_OK;
    }
    STDMETHODIMP get_StreamTypeB(BSTR* majorType) override {
        if (!majorType)
            return E_POINTER;
        *majorType = nullptr;
        GUID g{};
        if (HRESULT hr = get_StreamType(&g); FAILED(hr))
            return hr;
        *majorType = core::AllocBstrUtf8(core::GuidToString(g));
        return *majorType ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_StreamLength(double* length) override {
        if (!length)
            return E_POINTER;
        const AVStream* st = Current();
        if (!st)
            return E_FAIL;
        REFERENCE_TIME d = 0;
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            d = av_rescale_q(st->duration, st->time_base, codecs::kTime100ns);
        if (d <= 0)
            d = demuxer_.Duration();
        *length = double(d) / 1e7;
        return S_OK;
    }
    STDMETHODIMP get_Filename(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = core::AllocBstrUtf8(path_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP put_Filename(BSTR name) override {
        reader_.reset();
        demuxer_.Close();
        source_ = std::make_unique<codecs::FileByteSource>();
        path_.clear();
        current_ = 0;
        std::string path = core::BstrToUtf8(name);
        if (path.empty())
            return E_INVALIDARG;
        if (FAILED(source_->Open(path)) || FAILED(demuxer_.Open(source_.get(), codecs::DemuxFamily::Any))) {
            demuxer_.Close();
            return E_FAIL;
        }
        path_ = path;
        return S_OK;
    }
    STDMETHODIMP GetBitmapBits(double streamTime, long* bufferSize, char* buffer, long width,
                               long height) override {
        if (!bufferSize)
            return E_POINTER;
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
            return E_INVALIDARG;
        const long size = editing::BitmapBitsSize(width, height);
        if (!buffer) {
            *bufferSize = size;
            return S_OK;
        }
        if (*bufferSize < size)
            return E_INVALIDARG;
        const AVStream* st = Current();
        if (!st || st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            return E_FAIL;
        if (!reader_) {
            auto reader = std::make_unique<editing::FrameReader>();
            if (FAILED(reader->Open(&demuxer_, current_)))
                return E_FAIL;
            reader_ = std::move(reader);
        }
        BITMAPINFOHEADER bih{};
        bih.biSize = sizeof(BITMAPINFOHEADER);
        bih.biWidth = width;
        bih.biHeight = height;
        bih.biPlanes = 1;
        bih.biBitCount = 24;
        bih.biCompression = BI_RGB;
        bih.biSizeImage = DWORD(size - 40);
        REFERENCE_TIME t = REFERENCE_TIME(streamTime * 1e7 + (streamTime >= 0 ? 0.5 : -0.5));
        if (FAILED(
                reader_->PictureAt(t, int(width), int(height), reinterpret_cast<std::uint8_t*>(buffer) + 40)))
            return E_FAIL;
        std::memcpy(buffer, &bih, sizeof bih);
        return S_OK;
    }
    STDMETHODIMP WriteBitmapBits(double, long, long, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_StreamMediaType(AM_MEDIA_TYPE* type) override {
        if (!type)
            return E_POINTER;
        const AVStream* st = Current();
        if (!st)
            return E_FAIL;
        mg::CMediaType mt(MajorType(st));
        const AVCodecParameters* par = st->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            VIDEOINFOHEADER vih{};
            vih.rcSource = {0, 0, par->width, par->height};
            vih.rcTarget = vih.rcSource;
            AVRational fr = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
            if (fr.num > 0 && fr.den > 0)
                vih.AvgTimePerFrame = av_rescale(10'000'000, fr.den, fr.num);
            vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            vih.bmiHeader.biWidth = par->width;
            vih.bmiHeader.biHeight = par->height;
            vih.bmiHeader.biPlanes = 1;
            vih.bmiHeader.biBitCount = 24;
            vih.bmiHeader.biCompression = BI_RGB;
            vih.bmiHeader.biSizeImage = DWORD(editing::BitmapBitsSize(par->width, par->height) - 40);
            mt.SetSubtype(MEDIASUBTYPE_RGB24);
            if (!mt.WriteFormat(vih, FORMAT_VideoInfo))
                return E_OUTOFMEMORY;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            WAVEFORMATEX wfx{};
            wfx.wFormatTag = 1;
            wfx.nChannels = WORD(par->ch_layout.nb_channels);
            wfx.nSamplesPerSec = DWORD(par->sample_rate);
            wfx.wBitsPerSample = 16;
            wfx.nBlockAlign = WORD(wfx.nChannels * 2);
            wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
            mt.SetSubtype(MEDIASUBTYPE_PCM);
            if (!mt.WriteFormat(wfx, FORMAT_WaveFormatEx))
                return E_OUTOFMEMORY;
        }
        return CopyMediaType(type, &mt);
    }
    STDMETHODIMP GetSampleGrabber(IUnknown** grabber) override {
        if (!grabber)
            return E_POINTER;
        *grabber = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP get_FrameRate(double* fps) override {
        if (!fps)
            return E_POINTER;
        const AVStream* st = Current();
        if (!st)
            return E_FAIL;
        AVRational fr = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        *fps = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && fr.den > 0 ? av_q2d(fr) : 0.0;
        return S_OK;
    }
    STDMETHODIMP EnterBitmapGrabMode(double) override { return demuxer_.IsOpen() ? S_OK : E_FAIL; }

private:
    const AVStream* Current() const {
        if (!demuxer_.IsOpen() || current_ < 0 || current_ >= demuxer_.StreamCount())
            return nullptr;
        return demuxer_.Stream(int(current_));
    }
    static GUID MajorType(const AVStream* st) {
        switch (st->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            return MEDIATYPE_Video;
        case AVMEDIA_TYPE_AUDIO:
            return MEDIATYPE_Audio;
        default:
            return MEDIATYPE_Stream;
        }
    }

    // Declared so that the reader goes before the demuxer it reads and the demuxer before its source.
    std::unique_ptr<codecs::FileByteSource> source_;
    codecs::Demuxer demuxer_;
    std::unique_ptr<editing::FrameReader> reader_;
    std::string path_;
    long current_ = 0;
};

} // namespace

namespace editing {

void RegisterEditingClasses() {
    static const bool once = [] {
        com::RegisterLocalClass(CLSID_MediaDet, com::CreateObject<CMediaDet>);
        RegisterTimelineClasses();
        RegisterRenderEngineClass();
        return true;
    }();
    (void)once;
}

namespace {
// Whenever this library is loaded its classes are in the class table.
const bool kClassesRegistered = (RegisterEditingClasses(), true);
} // namespace

} // namespace editing
