// The controls' property streams read from arbitrary bytes by every available control class;
// what loads saves again, that saved stream loads back and saves the same bytes, and the control
// paints whatever values it holds.
#include "ClassTable.h"

#include "activex/Control.h"
#include "core/Stream.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Fonts and painting need the application object (offscreen); made once, kept for the run.
void EnsureApplication() {
    if (QGuiApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_control_stream";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureApplication();
    for (const ax::ClassDesc* c : controls::Classes()) {
        if (!c->create)
            continue;
        ComPtr<IPersistStreamInit> control;
        if (FAILED(c->create(uuidof<IPersistStreamInit>(), control.GetVoidAddress())))
            continue;
        ComPtr<IStream> in = core::CreateMemoryStream(data, size);
        if (FAILED(control->Load(in.Get())))
            continue;
        ComPtr<IStream> out = core::CreateMemoryStream();
        if (FAILED(control->Save(out.Get(), TRUE)))
            __builtin_trap();
        out->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        ComPtr<IPersistStreamInit> again;
        if (FAILED(c->create(uuidof<IPersistStreamInit>(), again.GetVoidAddress())) || FAILED(again->Load(out.Get())))
            __builtin_trap();
        ComPtr<ax::IAxControl> ax;
        if (SUCCEEDED(control->QueryInterface(uuidof<ax::IAxControl>(), ax.GetVoidAddress()))) {
            ax->SetSize(160, 48);
            QImage image(160, 48, QImage::Format_RGB32);
            QPainter painter(&image);
            ax->Draw(painter);
        }
        ComPtr<IStream> second = core::CreateMemoryStream();
        if (FAILED(again->Save(second.Get(), TRUE)) || core::StreamContents(second.Get()) != core::StreamContents(out.Get()))
            __builtin_trap();
    }
    return 0;
}
