// fenmarrow-tool: the editing program's document without its window. `new` writes the project a
// new document saves, `dump` prints a project file as JSON without importing any clip,
// `roundtrip` opens a project through the document and saves it again, `edit` runs the view's
// editing commands on it before saving, `import` opens a media file or project as the program's
// command line does and saves the project; `formats` lists the export formats, `export` exports a
// project as a movie, `effects` lists every track's effect chain.
#include "EditCommands.h"
#include "EffectCommands.h"
#include "ImportCommand.h"
#include "MovieCommands.h"
#include "ProjectJson.h"
#include "SaveFile.h"
#include "VideoDoc.h"

#include "com/Com.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

volatile int gCancelled = 0;

void OnSignal(int) {
    gCancelled = 1;
}

int Usage() {
    std::fputs("uso: fenmarrow-tool new SALIDA.vid\n"
               "     fenmarrow-tool dump ARCHIVO.vid\n"
               "     fenmarrow-tool roundtrip ENTRADA.vid SALIDA.vid\n"
               "     fenmarrow-tool edit ENTRADA.vid SALIDA.vid ORDEN...\n"
               "       órdenes: track=N cursor=T select=PISTA:INDICE[,...] import=RUTA split cut copy\n"
               "                paste delete undo redo goto-start goto-end effect-add=NOMBRE effect-remove=FILA\n"
               "                effect-preset=FILA:NOMBRE transition=INDICE:N\n"
               "     fenmarrow-tool import ARCHIVO SALIDA.vid [--cancel-after SEGUNDOS] [--audio-out RAW.f32]\n"
               "     fenmarrow-tool formats\n"
               "     fenmarrow-tool export PROYECTO.vid SALIDA --format N --profile M [--size AxH] [--fps F]\n"
               "     fenmarrow-tool effects PROYECTO.vid\n",
               stderr);
    return 2;
}

int Refused(const std::string& message) {
    std::fprintf(stderr, "fenmarrow-tool: %s\n", message.c_str());
    return 1;
}

// The document, reporting to stderr; `failed` tells whether a report was an open or save failure.
struct ToolDoc {
    std::string lastMessage;
    fenmarrow::CVideoDoc doc{[this](const std::string& m) {
        lastMessage = m;
        std::fprintf(stderr, "fenmarrow-tool: %s\n", m.c_str());
    }};
};

bool CancelledBeforeSave() {
    if (!gCancelled)
        return false;
    std::fputs("fenmarrow-tool: cancelado\n", stderr);
    return true;
}

int New(const std::string& out) {
    ToolDoc d;
    if (!d.doc.GetTimeline())
        return Refused("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    d.doc.OnNewDocument();
    if (CancelledBeforeSave())
        return 1;
    return d.doc.OnSaveDocument(out) ? 0 : 1;
}

int Dump(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!fenmarrow::ReadWholeFile(path, bytes, &reason))
        return Refused("No se puede abrir " + path + ": " + reason + ".");
    try {
        CArchive ar(bytes);
        std::fputs(fenmarrow::tool::ProjectJson(fenmarrow::ReadProject(ar)).c_str(), stdout);
    } catch (const CArchiveException& e) {
        return Refused(path + ": " +
                       (e.m_cause == CArchiveException::endOfFile ? "Formato de archivo inesperado."
                                                                  : "Error al abrir el documento.") +
                       " (" + e.what() + ")");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Roundtrip(const std::string& in, const std::string& out) {
    ToolDoc d;
    if (!d.doc.GetTimeline())
        return Refused("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    d.doc.OnNewDocument();
    if (!fenmarrow::IsProjectPath(in))
        return Refused(in + ": no es un proyecto \".vid\"");
    if (!d.doc.OnOpenDocument(in))
        return 1;
    if (CancelledBeforeSave())
        return 1;
    return d.doc.OnSaveDocument(out) ? 0 : 1;
}

} // namespace

// The view is made offscreen (its controls are widgets) unless a platform is asked for.
int EditWithView(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return fenmarrow::tool::Edit(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc), &gCancelled);
}

int main(int argc, char** argv) {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    int status;
    CoInitialize(nullptr);
    if (command == "new" && argc == 3)
        status = New(argv[2]);
    else if (command == "dump" && argc == 3)
        status = Dump(argv[2]);
    else if (command == "roundtrip" && argc == 4)
        status = Roundtrip(argv[2], argv[3]);
    else if (command == "import" && argc >= 4)
        status = fenmarrow::tool::Import(std::vector<std::string>(argv + 2, argv + argc), &gCancelled);
    else if (command == "formats" && argc == 2)
        status = fenmarrow::tool::Formats();
    else if (command == "export" && argc >= 4)
        status = fenmarrow::tool::Export(std::vector<std::string>(argv + 2, argv + argc), &gCancelled);
    else if (command == "effects" && argc == 3)
        status = fenmarrow::tool::Effects(argv[2]);
    else if (command == "edit" && argc >= 5)
        status = EditWithView(argc, argv);
    else
        status = Usage();
    CoUninitialize();
    return status;
}
