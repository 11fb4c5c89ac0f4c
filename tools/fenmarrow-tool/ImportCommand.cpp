// The import command: options, the headless progress, the audio samples written out.
#include "ImportCommand.h"

#include "AudioImport.h"
#include "HeadlessProgress.h"
#include "SaveFile.h"
#include "VideoDoc.h"

#include "core/Automation.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fenmarrow::tool {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "fenmarrow-tool: %s\n", message.c_str());
    return 1;
}

// The document with the clip object of its last audio import kept for --audio-out.
class ImportDoc final : public CVideoDoc {
public:
    using CVideoDoc::CVideoDoc;
    ComPtr<ITimelineSource> ImportAudio(const std::string& path) override {
        ComPtr<IAudioClip> clip;
        ComPtr<ITimelineSource> source = fenmarrow::ImportAudio(path, Services(), std::addressof(clip));
        if (source)
            lastClip = clip;
        return source;
    }
    ComPtr<IAudioClip> lastClip;
};

// Every sample of the clip as little-endian 32-bit floats (the platform's own byte order).
bool ClipBytes(IAudioClip* clip, std::vector<std::uint8_t>& bytes) {
    ComPtr<IAudioBuffer> buffer;
    if (FAILED(clip->QueryInterface(IID_IAudioBuffer, buffer.GetVoidAddress())) || !buffer)
        return false;
    for (;;) {
        SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, 65536);
        if (!block)
            return false;
        const HRESULT hr = buffer->ReadBlock(0, 0, &block);
        const ULONG n = block->rgsabound[0].cElements;
        void* raw = nullptr;
        if (SUCCEEDED(hr) && n > 0 && SUCCEEDED(SafeArrayAccessData(block, &raw))) {
            const auto* p = static_cast<const std::uint8_t*>(raw);
            bytes.insert(bytes.end(), p, p + std::size_t(n) * sizeof(float));
            SafeArrayUnaccessData(block);
        }
        SafeArrayDestroy(block);
        if (FAILED(hr))
            return false;
        if (hr != S_OK || n == 0)
            return true;
    }
}

} // namespace

int Import(const std::vector<std::string>& args, const volatile int* cancelled) {
    std::string in, out, audioOut;
    HeadlessOptions options;
    options.cancelled = cancelled;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--cancel-after" || a == "--audio-out") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--audio-out") {
                audioOut = v;
                continue;
            }
            double seconds = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            if (ec != std::errc() || end != v.data() + v.size() || seconds < 0)
                return Fail("--cancel-after necesita un número de segundos: " + v);
            options.cancelAfter = seconds;
        } else if (a.rfind("--", 0) == 0 && a != "--") {
            return Fail("opción no válida: " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return Fail("uso: fenmarrow-tool import ARCHIVO SALIDA.vid [--cancel-after SEGUNDOS] [--audio-out RAW.f32]");
    in = positional[0];
    out = positional[1];
    ImportDoc doc([](const std::string& m) { std::fprintf(stderr, "fenmarrow-tool: %s\n", m.c_str()); });
    if (!doc.GetTimeline())
        return Fail("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    if (!doc.GetAudioEngine())
        return Fail("no se puede crear el motor de audio (SuiteAudioEngine no está registrado)");
    doc.SetProgressRunner([&options](CProgressWork& work) { return RunHeadless(work, options); });
    doc.OnNewDocument();
    if (!doc.OnOpenDocument(in))
        return Fail("no se ha abierto " + in);
    if (*cancelled)
        return Fail("cancelado");
    if (!audioOut.empty()) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        if (!doc.lastClip)
            return Fail(in + ": no se ha importado ningún clip de audio");
        if (!ClipBytes(doc.lastClip.Get(), bytes))
            return Fail(in + ": no se pueden leer las muestras del clip");
        if (!WriteFileAside(audioOut, bytes, &reason))
            return Fail("No se puede guardar " + audioOut + ": " + reason + ".");
    }
    return doc.OnSaveDocument(out) ? 0 : 1;
}

} // namespace fenmarrow::tool
