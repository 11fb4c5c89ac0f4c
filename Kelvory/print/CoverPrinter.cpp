// The printed page and the layout check.
#include "CoverPrinter.h"

#include "CoverDrawing.h"
#include "CoverKinds.h"
#include "KelvoryDoc.h"
#include "MetricMapping.h"

#include <QPainter>
#include <QPrinter>
#include <QStringList>

namespace kelvory {

void PrintPage(const CKelvoryDoc& doc, const CPaperSettings& record, QPainter& p, double dpiX, double dpiY) {
    const FieldExpander expand = [&doc](std::u16string_view text) { return doc.ExpandFields(text); };
    for (int kind = 0; kind < kCanvasKinds; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        if (!record.print[k])
            continue;
        const MetricMapping page(dpiX, dpiY);
        const DevicePoint origin = page.LogicalToDevice(std::int64_t(record.x[k]) * 10, -(std::int64_t(record.y[k]) * 10));
        const CCanvas* canvas = doc.GetCanvas(kind);
        if (!canvas)
            continue;
        p.save();
        p.setTransform(MetricMapping(dpiX, dpiY, origin).Transform(), true);
        DrawObjects(*canvas, p, 1.0f, expand);
        p.restore();
    }
}

bool OnPrint(const CKelvoryDoc& doc, const CPaperSettings& record, QPrinter& printer, std::string& error) {
    printer.setFromTo(1, 1);
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        // Positions count from the printable area: the paper less the printer's own margins
        // (Qt would otherwise add default margins of its own).
        printer.setFullPage(false);
        printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    }
    QPainter p;
    if (!p.begin(&printer)) {
        error = printer.outputFormat() == QPrinter::PdfFormat
                    ? "no se puede escribir el archivo " + printer.outputFileName().toStdString()
                    : "no se puede iniciar la impresión en " + printer.printerName().toStdString();
        return false;
    }
    PrintPage(doc, record, p, printer.logicalDpiX(), printer.logicalDpiY());
    if (!p.end()) {
        error = "la impresión no se ha completado";
        return false;
    }
    return true;
}

CanvasSizes CanvasSizesOf(const CKelvoryDoc& doc) {
    CanvasSizes sizes{};
    for (int kind = 0; kind < kCanvasKinds; ++kind)
        if (const CCanvas* c = doc.GetCanvas(kind))
            sizes[static_cast<std::size_t>(kind)] = QSizeF(c->m_nWidth, c->m_nHeight);
    return sizes;
}

CanvasSizes CdCanvasSizes() {
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    doc.CreateCdCover();
    return CanvasSizesOf(doc);
}

QString LayoutWarning(const CPaperSettings& r, const CanvasSizes& sizes, QSizeF printableMm) {
    static const char* const names[] = {"folleto", "folleto trasero", "inlay", "disco"};
    QStringList outside;
    for (std::size_t k = 0; k < 4; ++k) {
        if (!r.print[k] || sizes[k].isEmpty())
            continue;
        const QRectF area(r.x[k] / 10.0, r.y[k] / 10.0, sizes[k].width() / 100.0, sizes[k].height() / 100.0);
        const QRectF printable(QPointF(0, 0), printableMm);
        if (!printable.adjusted(-0.05, -0.05, 0.05, 0.05).contains(area))
            outside << QString::fromUtf8(names[k]);
    }
    if (outside.isEmpty())
        return {};
    return QStringLiteral("Atención: se sale del área imprimible y se imprimirá cortado: %1.")
        .arg(outside.join(QStringLiteral(", ")));
}

} // namespace kelvory
