// ravelin-tool: the headless driver of the timeline engine (not installed).
//
//   ravelin-tool classes
//   ravelin-tool detect FILE
//   ravelin-tool strip FILE OUT.png --from S --to S --size WxH [--selected] [--overlap N]
//   ravelin-tool waveform FILE OUT.png --from S --to S --size WxH [--selected] [--overlap N]
//   ravelin-tool script FILE
//   ravelin-tool formats
//   ravelin-tool dump SCRIPT [--size WxH] [--fps N] [--rate HZ]
//   ravelin-tool export SCRIPT OUT --format N --profile M [--size WxH] [--fps N]
//   ravelin-tool play SCRIPT [--from S] [--to S] [--seconds S] [--gain TRACK=G@S]...
//
// Every failure prints the failing call with its result and exits with status 1 (2 for a wrong
// command line); a picture is written under a temporary name and renamed only when complete.
// SIGINT and SIGTERM cancel: nothing is left behind.
#include "DecodedAudioClip.h"
#include "MapperCommands.h"
#include "TimelineScript.h"
#include "ToolOutput.h"

#include "com/Com.h"
#include "editing/MediaDet.h"
#include "mediagraph/MediaType.h"

#include <QImage>
#include <QPainter>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t gCancelled = 0;
void OnSignal(int) {
    gCancelled = 1;
}

int Usage() {
    std::fprintf(
        stderr,
        "uso: ravelin-tool classes | detect ARCHIVO | strip ARCHIVO SALIDA.png --from S --to S "
        "--size AxH [--selected] [--overlap N] | waveform ARCHIVO SALIDA.png ... | script ARCHIVO | "
        "formats | dump GUION [--size AxH] [--fps N] [--rate HZ] | export GUION SALIDA --format N --profile "
        "M "
        "[--size AxH] [--fps N] | play GUION [--from S] [--to S] [--seconds S] [--gain PISTA=G@S]...\n");
    return 2;
}

using ravelin::tool::Failed;
using ravelin::tool::Hex;

int Classes() {
    struct Entry {
        const char16_t* progId;
        const char* name;
        CLSID clsid;
    };
    const Entry entries[] = {
        {u"Ravelin.TimelineTrack.1", "Ravelin.TimelineTrack.1", CLSID_TimelineTrack},
        {u"Ravelin.Timeline.1", "Ravelin.Timeline.1", CLSID_Timeline},
        {u"Ravelin.AudioSource.1", "Ravelin.AudioSource.1", CLSID_AudioSource},
        {u"Ravelin.DESMapper.1", "Ravelin.DESMapper.1", CLSID_DESMapper},
        {u"Ravelin.DESVideoSource.1", "Ravelin.DESVideoSource.1", CLSID_DESVideoSource},
    };
    int status = 0;
    for (const Entry& e : entries) {
        CLSID clsid{};
        HRESULT hr = CLSIDFromProgID(e.progId, &clsid);
        if (SUCCEEDED(hr)) {
            ComPtr<IUnknown> object;
            hr =
                CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.GetVoidAddress());
        } else {
            clsid = e.clsid;
        }
        std::printf("%s %s %s\n", e.name, core::GuidToString(clsid).c_str(),
                    SUCCEEDED(hr) ? "ok" : ("failed " + Hex(hr)).c_str());
        // A class that is registered but not built yet is no failure of this build.
        if (FAILED(hr) && hr != CLASS_E_CLASSNOTAVAILABLE)
            status = 1;
    }
    return status;
}

int Detect(const std::string& file) {
    editing::RegisterEditingClasses();
    ComPtr<IMediaDet> det;
    HRESULT hr = com::CreateInstance(CLSID_MediaDet, det);
    if (FAILED(hr))
        return Failed("CoCreateInstance(MediaDet)", hr);
    core::Bstr name = core::Bstr::FromUtf8(file);
    if (FAILED(hr = det->put_Filename(name)))
        return Failed("IMediaDet::put_Filename", hr, file + ": no se puede leer como archivo multimedia");
    long count = 0;
    if (FAILED(hr = det->get_OutputStreams(&count)))
        return Failed("IMediaDet::get_OutputStreams", hr);
    std::printf("streams %ld\n", count);
    for (long i = 0; i < count; ++i) {
        AM_MEDIA_TYPE mt{};
        double length = 0;
        if (FAILED(hr = det->put_CurrentStream(i)) || FAILED(hr = det->get_StreamMediaType(&mt)))
            return Failed("IMediaDet::get_StreamMediaType", hr);
        hr = det->get_StreamLength(&length);
        if (FAILED(hr)) {
            FreeMediaType(mt);
            return Failed("IMediaDet::get_StreamLength", hr);
        }
        if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) {
            VIDEOINFOHEADER vih;
            std::memcpy(&vih, mt.pbFormat, sizeof vih);
            std::printf("stream %ld video %dx%d length=%.3f\n", i, int(vih.bmiHeader.biWidth),
                        int(vih.bmiHeader.biHeight), length);
        } else if (mt.majortype == MEDIATYPE_Audio && mt.cbFormat >= sizeof(WAVEFORMATEX)) {
            WAVEFORMATEX wfx;
            std::memcpy(&wfx, mt.pbFormat, sizeof wfx);
            std::printf("stream %ld audio %u %u length=%.3f\n", i, unsigned(wfx.nSamplesPerSec),
                        unsigned(wfx.nChannels), length);
        } else {
            std::printf("stream %ld other length=%.3f\n", i, length);
        }
        FreeMediaType(mt);
    }
    return 0;
}

struct PictureArgs {
    std::string file, out;
    LONGLONG from = 0, to = 0;
    long width = 0, height = 0;
    bool selected = false;
    long overlap = 0;
};

bool ParsePictureArgs(int argc, char** argv, PictureArgs* a) {
    if (argc < 4)
        return false;
    a->file = argv[2];
    a->out = argv[3];
    bool from = false, to = false, size = false;
    for (int i = 4; i < argc; ++i) {
        std::string opt = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (opt == "--selected") {
            a->selected = true;
        } else if (opt == "--from" || opt == "--to") {
            const char* v = value();
            LONGLONG t = 0;
            if (!v || !ravelin::script::ParseSeconds(v, &t))
                return false;
            (opt == "--from" ? a->from : a->to) = t;
            (opt == "--from" ? from : to) = true;
        } else if (opt == "--size") {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0)
                return false;
            a->width = w;
            a->height = h;
            size = true;
        } else if (opt == "--overlap") {
            const char* v = value();
            int n = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%d%c", &n, &tail) != 1 || n < 0)
                return false;
            a->overlap = n;
        } else {
            return false;
        }
    }
    return from && to && size;
}

// Renders the picture upright at the asked size and writes the PNG aside, then renames it.
int WritePicture(IPicture* picture, const PictureArgs& a) {
    LONG hmWidth = 0, hmHeight = 0;
    picture->get_Width(&hmWidth);
    picture->get_Height(&hmHeight);
    QImage image(int(a.width), int(a.height), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ui::Canvas canvas(painter);
        HRESULT hr = picture->Render(&canvas, 0, 0, LONG(a.width), LONG(a.height), 0, hmHeight, hmWidth,
                                     -hmHeight, nullptr);
        if (FAILED(hr))
            return Failed("IPicture::Render", hr);
    }
    if (gCancelled)
        return Failed("cancelado", E_ABORT);
    std::string tmp = a.out + ".tmp" + std::to_string(::getpid());
    if (!image.save(QString::fromStdString(tmp), "PNG")) {
        ::unlink(tmp.c_str());
        return Failed("QImage::save", E_FAIL,
                      a.out + ": no se puede escribir (¿carpeta inexistente, sin permiso o sin espacio?)");
    }
    if (gCancelled || std::rename(tmp.c_str(), a.out.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return Failed(gCancelled ? "cancelado" : "rename", gCancelled ? E_ABORT : E_FAIL, a.out);
    }
    return 0;
}

// GetBitmap of the source range, then the PNG.
int DrawSource(IUnknown* object, const PictureArgs& a, const char* failureDetail) {
    ComPtr<ITimelineSource> source;
    HRESULT hr = object->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    if (FAILED(hr))
        return Failed("QueryInterface(ITimelineSource)", hr);
    ComPtr<IPicture> picture;
    hr = source->GetBitmap(a.from, a.to, a.width, a.height, a.selected ? VARIANT_TRUE : VARIANT_FALSE,
                           a.overlap, picture.GetAddressOf());
    if (FAILED(hr))
        return Failed("ITimelineSource::GetBitmap", hr,
                      *failureDetail ? a.file + failureDetail : std::string());
    return WritePicture(picture.Get(), a);
}

int Strip(int argc, char** argv) {
    PictureArgs a;
    if (!ParsePictureArgs(argc, argv, &a))
        return Usage();
    ComPtr<IDESVideoSource> vs;
    HRESULT hr = com::CreateInstance(CLSID_DESVideoSource, vs);
    if (FAILED(hr))
        return Failed("CoCreateInstance(DESVideoSource)", hr);
    core::Bstr name = core::Bstr::FromUtf8(a.file);
    vs->OpenFile(name);
    return DrawSource(vs.Get(), a, ": no tiene vídeo legible");
}

int Waveform(int argc, char** argv) {
    PictureArgs a;
    if (!ParsePictureArgs(argc, argv, &a))
        return Usage();
    ComPtr<IUnknown> clip;
    HRESULT hr = ravelin::tool::CreateDecodedAudioClip(a.file, clip.GetAddressOf());
    if (FAILED(hr))
        return Failed("decodificar el audio", hr, a.file + ": no tiene audio legible");
    ComPtr<IAudioSource> as;
    if (FAILED(hr = com::CreateInstance(CLSID_AudioSource, as)))
        return Failed("CoCreateInstance(AudioSource)", hr);
    if (FAILED(hr = as->Create(clip.Get())))
        return Failed("IAudioSource::Create", hr);
    return DrawSource(as.Get(), a, "");
}

int Script(const std::string& file) {
    ComPtr<ITimeline> timeline;
    ravelin::script::ScriptError error;
    HRESULT hr = ravelin::script::BuildTimelineFromFile(file, ravelin::tool::CreateDecodedAudioClip,
                                                        timeline.GetAddressOf(), &error);
    if (FAILED(hr)) {
        std::string where = error.line > 0 ? file + ":" + std::to_string(error.line) : file;
        return Failed("script", hr, where + ": " + error.message);
    }
    long tracks = 0;
    timeline->GetTrackCount(&tracks);
    for (long i = 0; i < tracks; ++i) {
        ComPtr<ITimelineTrack> track;
        timeline->GetTrack(i, track.GetAddressOf());
        GUID type{};
        long height = 0;
        float gain = 1.0f;
        core::Bstr title;
        track->GetTrackType(&type);
        track->GetHeight(&height);
        track->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), 4);
        track->get_Title(&title);
        std::printf("track %ld %s height=%ld gain=%g title=%s\n", i,
                    type == TRACKTYPE_VIDEO ? "video" : "audio", height, double(gain),
                    title.ToUtf8().c_str());
        ULONGLONG handle = 0;
        for (track->GetFirstHandle(&handle); handle != 0;) {
            LONGLONG b = 0, e = 0, cb = 0, ce = 0;
            std::int32_t transition = 0;
            ComPtr<ITimelineSource> source;
            track->GetClipBounds(handle, &b, &e);
            track->GetClipCrop(handle, &cb, &ce);
            track->GetClipSource(handle, source.GetAddressOf());
            core::Bstr path;
            source->GetSourceFilename(&path);
            source->GetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&transition), 4);
            std::printf("clip %llu begin=%lld end=%lld crop=%lld..%lld transition=%d file=%s\n",
                        static_cast<unsigned long long>(handle), static_cast<long long>(b),
                        static_cast<long long>(e), static_cast<long long>(cb), static_cast<long long>(ce),
                        int(transition), path.ToUtf8().c_str());
            if (FAILED(track->GetNextHandle(&handle)))
                break;
        }
    }
    timeline->Clear();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    CoInitialize(nullptr);
    int status;
    if (command == "classes" && argc == 2)
        status = Classes();
    else if (command == "detect" && argc == 3)
        status = Detect(argv[2]);
    else if (command == "strip")
        status = Strip(argc, argv);
    else if (command == "waveform")
        status = Waveform(argc, argv);
    else if (command == "script" && argc == 3)
        status = Script(argv[2]);
    else if (command == "formats" && argc == 2)
        status = ravelin::tool::Formats();
    else if (command == "dump")
        status = ravelin::tool::Dump(argc, argv);
    else if (command == "export")
        status = ravelin::tool::Export(argc, argv, &gCancelled);
    else if (command == "play")
        status = ravelin::tool::Play(argc, argv, &gCancelled);
    else
        status = Usage();
    CoUninitialize();
    return status;
}
