// Fuzz target: any bytes read as a cover file and, when they load, every canvas drawn at a zoom
// taken from the first byte; extreme rectangles, fonts and zooms must draw without overflow.
#include "CanvasRender.h"
#include "CoverFile.h"
#include "CoverKinds.h"
#include "KelvoryDoc.h"
#include "archive/ArchiveException.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "draw_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 1)
        return 0;
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    try {
        CCoverFile::Read(doc, std::span<const std::uint8_t>(data + 1, size - 1), "/nonexistent/covers");
    } catch (const CArchiveException&) {
        return 0;
    }
    const float zoom = data[0] == 0 ? 0.0f : data[0] == 255 ? 1e30f : data[0] / 64.0f;
    for (int kind = 0; kind < kelvory::kCanvasKinds; ++kind)
        kelvory::RenderCanvas(doc, kind, zoom, 24); // low resolution: small pictures
    return 0;
}
