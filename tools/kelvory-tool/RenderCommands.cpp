// render and print: a canvas to PNG, a cover's page to PDF or to a printer queue.
#include "RenderCommands.h"

#include "CanvasRender.h"
#include "CoverKinds.h"
#include "CoverPrinter.h"
#include "DiscInfoReader.h"
#include "KelvoryDoc.h"
#include "PaperPresets.h"
#include "PdfPageBox.h"
#include "PrintSetup.h"
#include "QtPicture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

std::atomic<bool> g_cancel{false};

void OnSignal(int) {
    g_cancel = true;
}

void CatchSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int Fail(const std::string& message) {
    std::cerr << "kelvory-tool: " << message << "\n";
    return 1;
}

// Options "--name value" and the remaining positional arguments.
struct Options {
    std::map<std::string, std::string> named;
    std::vector<std::string> positional;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::initializer_list<const char*> names) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        bool isOption = false;
        for (const char* n : names) {
            if (args[i] == n) {
                if (i + 1 >= args.size())
                    return std::nullopt;
                o.named[n] = args[++i];
                isOption = true;
            }
        }
        if (!isOption)
            o.positional.push_back(args[i]);
    }
    return o;
}

std::optional<double> Number(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end)
        return std::nullopt;
    return v;
}

std::optional<int> CanvasKind(const std::string& s) {
    static const std::map<std::string, int> kinds{{"front", 0}, {"booklet", 0}, {"back", 1}, {"inlay", 2},
                                                  {"disc", 3},  {"0", 0},       {"1", 1},    {"2", 2},
                                                  {"3", 3}};
    auto it = kinds.find(s);
    if (it == kinds.end())
        return std::nullopt;
    return it->second;
}

// The Qt application the drawing needs; offscreen when there is no display.
struct GuiApp {
    int argc = 1;
    char name[13] = "kelvory-tool";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    GuiApp() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
};

bool LoadCover(CKelvoryDoc& doc, const std::string& path, std::string& error) {
    if (CDiscInfoReader::IsDiscInfoPath(path)) {
        error = path + ": no es un archivo de carátula";
        return false;
    }
    if (!doc.OnOpenDocument(path)) {
        error = path + ": " + (doc.LastError().empty() ? "no es un archivo de carátula" : doc.LastError());
        return false;
    }
    return true;
}

// What both commands start with: the Qt application, pictures from files, signals caught and
// the cover read.
struct CoverSession {
    GuiApp gui;
    kelvory::QtPictureLoader loader;
    CKelvoryDoc doc{CTemplateCatalog("", ""), &loader};
    std::string error;
    bool Open(const std::string& path) {
        CatchSignals();
        return LoadCover(doc, path, error);
    }
};

// A temporary name beside the output, renamed over it when complete.
std::string AsideName(const std::string& out) {
    return out + ".part-" + std::to_string(::getpid());
}

int Finish(const std::string& aside, const std::string& out) {
    if (g_cancel) {
        std::remove(aside.c_str());
        return Fail("cancelado");
    }
    if (std::rename(aside.c_str(), out.c_str()) != 0) {
        std::remove(aside.c_str());
        return Fail(out + ": no se puede escribir el archivo");
    }
    return 0;
}

} // namespace

int RunRender(const std::vector<std::string>& args) {
    auto o = ParseOptions(args, {"--canvas", "--zoom", "--dpi"});
    if (!o || o->positional.size() != 2 || !o->named.count("--canvas"))
        return 2;
    const auto kind = CanvasKind(o->named["--canvas"]);
    const auto zoom = Number(o->named.count("--zoom") ? o->named["--zoom"] : "1");
    const auto dpi = Number(o->named.count("--dpi") ? o->named["--dpi"] : "96");
    if (!kind || !zoom || !dpi || *zoom <= 0 || *dpi < 10 || *dpi > 4800)
        return 2;
    CoverSession session;
    if (!session.Open(o->positional[0]))
        return Fail(session.error);
    const CKelvoryDoc& doc = session.doc;
    if (!doc.GetCanvas(*kind))
        return Fail(o->positional[0] + ": la carátula no tiene ese lienzo");
    const QImage image = kelvory::RenderCanvas(doc, *kind, static_cast<float>(*zoom), *dpi);
    if (image.isNull())
        return Fail("el lienzo queda vacío o es demasiado grande a ese zoom");
    const std::string& out = o->positional[1];
    const std::string aside = AsideName(out);
    if (!image.save(QString::fromStdString(aside), "PNG")) {
        std::remove(aside.c_str());
        return Fail(out + ": no se puede escribir el archivo");
    }
    return Finish(aside, out);
}

int RunPrint(const std::vector<std::string>& args) {
    auto o = ParseOptions(args, {"--pdf", "--printer", "--preset"});
    if (!o || o->positional.size() != 1 || (o->named.count("--pdf") == o->named.count("--printer")))
        return 2;
    CoverSession session;
    if (!session.Open(o->positional[0]))
        return Fail(session.error);
    const CKelvoryDoc& doc = session.doc;
    std::string& error = session.error;
    kelvory::CPrintSetup setup;
    if (o->named.count("--preset")) {
        kelvory::CPaperSettings preset;
        const QString name = QString::fromStdString(o->named["--preset"]);
        if (!kelvory::CPaperPresets::Find(name.toStdU16String(), preset, error))
            return Fail(error);
        setup.ApplyPaperSettings(preset);
    }
    const kelvory::CPaperSettings record = setup.ReadPaperSettings();
    if (o->named.count("--printer")) {
        const QString queue = QString::fromStdString(o->named["--printer"]);
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
        if (info.isNull())
            return Fail("no existe la impresora " + queue.toStdString());
        QPrinter printer(info, QPrinter::HighResolution);
        kelvory::ApplyPaperToPrinter(record, printer);
        printer.setDocName(QFileInfo(QString::fromStdString(o->positional[0])).fileName());
        if (!kelvory::OnPrint(doc, record, printer, error))
            return Fail(error);
        return g_cancel ? Fail("cancelado") : 0;
    }
    const std::string out = o->named["--pdf"];
    const std::string aside = AsideName(out);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(aside));
    // A PDF page has no unprintable margins: positions count from the page's corner.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    kelvory::ApplyPaperToPrinter(record, printer);
    printer.setDocName(QFileInfo(QString::fromStdString(o->positional[0])).fileName());
    if (!kelvory::OnPrint(doc, record, printer, error)) {
        std::remove(aside.c_str());
        return Fail(out + ": " + error);
    }
    const QSizeF exact = printer.pageLayout().pageSize().size(QPageSize::Millimeter) * (72.0 / 25.4);
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (!kelvory::RestoreExactPageBox(aside, landscape ? exact.transposed() : exact)) {
        std::remove(aside.c_str());
        return Fail(out + ": no se puede escribir el archivo");
    }
    return Finish(aside, out);
}
