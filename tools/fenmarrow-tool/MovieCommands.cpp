// The mapper's format list, and an export polled every 100 ms as the progress dialog polls it.
#include "MovieCommands.h"

#include "MovieExport.h"
#include "VideoDoc.h"

#include "com/Com.h"
#include "core/Automation.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace fenmarrow::tool {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "fenmarrow-tool: %s\n", message.c_str());
    return 1;
}

} // namespace

int Formats() {
    ComPtr<IDESMapper> mapper;
    if (FAILED(com::CreateInstance(CLSID_DESMapper, mapper)))
        return Fail("no se puede crear el mapeador (Ravelin no está registrado)");
    long count = 0;
    mapper->GetFormatCount(&count);
    for (long f = 0; f < count; ++f) {
        core::Bstr description, extension;
        long profiles = 0;
        if (FAILED(mapper->GetFormatInfo(f, &description, &extension, &profiles)))
            return Fail("formato " + std::to_string(f) + ": no se puede leer");
        std::string line = std::to_string(f) + "\t" + description.ToUtf8() + "\t" + extension.ToUtf8();
        for (long p = 0; p < profiles; ++p) {
            core::Bstr name;
            if (FAILED(mapper->GetProfileName(f, p, &name)))
                return Fail("formato " + std::to_string(f) + ", perfil " + std::to_string(p) + ": no se puede leer");
            line += "\t" + name.ToUtf8();
        }
        std::printf("%s\n", line.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Export(const std::vector<std::string>& args, const volatile int* cancelled) {
    const char* usage = "uso: fenmarrow-tool export PROYECTO.vid SALIDA --format N --profile M [--size AxH] [--fps F]";
    if (args.size() < 2)
        return Fail(usage);
    ExportRequest request;
    request.path = args[1];
    bool haveFormat = false, haveProfile = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (i + 1 >= args.size())
            return Fail(usage);
        const std::string& v = args[++i];
        std::string message;
        if (opt == "--format") {
            haveFormat = ParseExportValue(v, 0, 1000, false, &request.format, &message);
        } else if (opt == "--profile") {
            haveProfile = ParseExportValue(v, 0, 1000, false, &request.profile, &message);
        } else if (opt == "--size") {
            const std::size_t x = v.find('x');
            if (x == std::string::npos ||
                !ParseExportValue(v.substr(0, x), kMinExportSize, kMaxExportSize, true, &request.width, &message) ||
                !ParseExportValue(v.substr(x + 1), kMinExportSize, kMaxExportSize, true, &request.height, &message))
                return Fail("--size " + v + ": " + (message.empty() ? "se espera ANCHOxALTO" : message));
        } else if (opt == "--fps") {
            if (!ParseExportValue(v, kMinExportFps, kMaxExportFps, false, &request.fps, &message))
                return Fail("--fps " + v + ": " + message);
        } else {
            return Fail(usage);
        }
        if (!message.empty())
            return Fail(opt + " " + v + ": " + message);
    }
    if (!haveFormat || !haveProfile)
        return Fail(usage);

    CVideoDoc doc([](const std::string& m) { std::fprintf(stderr, "fenmarrow-tool: %s\n", m.c_str()); });
    if (!doc.GetTimeline())
        return Fail("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    doc.OnNewDocument();
    if (!IsProjectPath(args[0]))
        return Fail(args[0] + ": no es un proyecto \".vid\"");
    if (!doc.OnOpenDocument(args[0]))
        return 1;
    ComPtr<IDESMapper> mapper;
    if (FAILED(com::CreateInstance(CLSID_DESMapper, mapper)))
        return Fail("no se puede crear el mapeador (Ravelin no está registrado)");
    long formats = 0;
    mapper->GetFormatCount(&formats);
    if (request.format >= formats)
        return Fail("--format " + std::to_string(request.format) + ": no existe (hay " + std::to_string(formats) +
                    " formatos)");
    CMovieExport movie(mapper.Get(), doc.GetTimeline());
    if (!movie.Start(request))
        return Fail(movie.Message());
    for (;;) {
        if (*cancelled) {
            movie.Cancel();
            return Fail("cancelado; " + request.path + " no se ha escrito");
        }
        float progress = 0;
        switch (movie.Poll(&progress)) {
        case CMovieExport::State::Running:
            break;
        case CMovieExport::State::Finished:
            return 0;
        case CMovieExport::State::Failed:
        case CMovieExport::State::Cancelled:
            return Fail(movie.Message());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace fenmarrow::tool
