// controls-gallery: one window hosting the controls through the control site, each created from a
// dialog initialisation-data record: the audio strip page's meter, scale, record and effects
// buttons and gain knob, a ruler over 0-10 s, a vertical and a horizontal slider, a framed button
// in each colour set and the library's header bar. CONTROLS_SCREENSHOT=FILE.png saves the window
// once it is shown and exits.
#include "ClassTable.h"
#include "GalleryRecords.h"

#include "activex/InitData.h"
#include "activex/qt/ControlSite.h"
#include "com/Com.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Dialog units of "MS Shell Dlg" 8 pt at 96 pixels per inch.
QRect Dlu(int x, int y, int w, int h, QPoint origin) {
    return QRect(origin.x() + x * 3 / 2, origin.y() + y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    for (const ax::ClassDesc* c : controls::Classes())
        if (c->create)
            com::RegisterLocalClass(c->clsid, c->create);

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
    const QPoint strip(20, 80);
    for (const gallery::Placed& p : gallery::StripPage([&](int x, int y, int w, int h) { return Dlu(x, y, w, h, strip); }))
        host(p);
    for (const gallery::Placed& p : gallery::Others())
        host(p);
    auto* title = new QLabel(QStringLiteral("Pista 1"), &window);
    title->setGeometry(Dlu(4, 3, 70, 8, strip));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, QColor(204, 225, 235));
    title->setPalette(tp);

    window.show();
    if (const char* shot = std::getenv("CONTROLS_SCREENSHOT")) {
        QTimer::singleShot(300, &window, [&window, shot, &failures] {
            const bool ok = window.grab().save(QString::fromLocal8Bit(shot), "PNG");
            if (!ok)
                std::fprintf(stderr, "controls-gallery: %s: no se puede escribir la imagen\n", shot);
            QApplication::exit(ok && failures == 0 ? 0 : 1);
        });
    }
    return app.exec() == 0 && failures == 0 ? 0 : 1;
}
