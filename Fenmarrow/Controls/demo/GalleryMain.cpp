// controls-gallery: one window hosting the controls through the control site, each created from a
// dialog initialisation-data record: the audio strip's meter, scale, record and effects buttons
// and gain knob (dialog 203's records), a ruler over 0-10 s, a vertical and a horizontal slider, a
// framed button in each colour set and the library's header bar. With --editor SCRIPT [--folder
// DIR] the editor window instead (EditorWindow.h). CONTROLS_SCREENSHOT=FILE.png saves the window
// once it is shown and exits.
#include "ClassTable.h"
#include "EditorWindow.h"
#include "GalleryRecords.h"
#include "rack/StripDialog.h"

#include "activex/InitData.h"
#include "activex/qt/ControlSite.h"
#include "com/Com.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "activex/qt/DialogPage.h"

#include <memory>
#include <string>

namespace {

// Saves the window once shown and ends the program (with 1 after a failure).
void ScreenshotWhenShown(QWidget& window, const int& failures) {
    const char* shot = std::getenv("CONTROLS_SCREENSHOT");
    if (!shot)
        return;
    QTimer::singleShot(300, &window, [&window, shot, &failures] {
        const bool ok = window.grab().save(QString::fromLocal8Bit(shot), "PNG");
        if (!ok)
            std::fprintf(stderr, "controls-gallery: %s: no se puede escribir la imagen\n", shot);
        QApplication::exit(ok && failures == 0 ? 0 : 1);
    });
}

int Editor(int argc, char** argv) {
    std::string script, folder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--editor" && i + 1 < argc)
            script = argv[++i];
        else if (a == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else {
            std::fprintf(stderr, "uso: controls-gallery [--editor GUION [--folder CARPETA]]\n");
            return 2;
        }
    }
    std::string error;
    std::unique_ptr<QWidget> window(gallery::MakeEditorWindow(script, folder, error));
    if (!window) {
        std::fprintf(stderr, "controls-gallery: %s\n", error.c_str());
        return 1;
    }
    window->show();
    const int failures = 0;
    ScreenshotWhenShown(*window, failures);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    for (const ax::ClassDesc* c : controls::Classes())
        if (c->create)
            com::RegisterLocalClass(c->clsid, c->create);
    if (argc > 1)
        return Editor(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Controles"));
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(16, 74, 168));
    window.setPalette(pal);
    window.resize(720, 400);

    int failures = 0;
    auto host = [&](const gallery::Placed& p) {
        std::vector<ax::InitRecord> records;
        std::string error;
        if (!ax::ParseInitData(p.record.data(), p.record.size(), records, error) || records.size() != 1) {
            std::fprintf(stderr, "controls-gallery: %s\n", error.c_str());
            ++failures;
            return;
        }
        HRESULT hr = E_FAIL;
        ax::ControlSite* site = ax::ControlSite::Create(&window, p.clsid, records[0].controlId, p.where, &hr);
        if (!site || FAILED(hr = site->ApplyInitData(records[0].stream))) {
            std::fprintf(stderr, "controls-gallery: control %d: 0x%08X\n", records[0].controlId, unsigned(hr));
            ++failures;
        }
    };
    // The strip's controls from dialog 203's records, at its places in dialog units.
    const QPoint strip(20, 80);
    std::vector<ax::InitRecord> records;
    std::string error;
    ax::ParseInitData(controls::strip::InitData().data(), controls::strip::InitData().size(), records, error);
    for (const controls::strip::Item& item : controls::strip::Items()) {
        const QRect at = ax::DialogRect(item.dlu.x(), item.dlu.y(), item.dlu.width(), item.dlu.height()).translated(strip);
        if (item.id == controls::strip::kTitle) {
            auto* title = new QLabel(QStringLiteral("Pista 1"), &window);
            title->setGeometry(at);
            QPalette tp = title->palette();
            tp.setColor(QPalette::WindowText, Qt::white);
            title->setPalette(tp);
            continue;
        }
        for (const ax::InitRecord& r : records)
            if (r.controlId == item.id)
                host(gallery::Placed{item.clsid, at, ax::MakeInitRecord(r.controlId, r.stream)});
    }
    for (const gallery::Placed& p : gallery::Others())
        host(p);

    window.show();
    ScreenshotWhenShown(window, failures);
    return app.exec() == 0 && failures == 0 ? 0 : 1;
}
