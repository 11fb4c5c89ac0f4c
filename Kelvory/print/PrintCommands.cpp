// Print, print without dialog and print preview.
#include "PrintCommands.h"

#include "CoverPrinter.h"
#include "PrintSetup.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>

namespace kelvory {

namespace {

// The application's printer, or a PDF printer when none is installed.
QPrinter& PrinterOf(CPrintSetup& setup, std::unique_ptr<QPrinter>& fallback) {
    if (QPrinter* p = setup.Printer())
        return *p;
    fallback = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fallback->setOutputFormat(QPrinter::PdfFormat);
    fallback->setFullPage(true);
    fallback->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    ApplyPaperToPrinter(setup.Record(), *fallback);
    return *fallback;
}

} // namespace

bool PrintWithDialog(QWidget* parent, const CKelvoryDoc& doc, CPrintSetup& setup, QString& error) {
    std::unique_ptr<QPrinter> fallback;
    QPrinter& printer = PrinterOf(setup, fallback);
    printer.setFromTo(1, 1);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    std::string why;
    if (!OnPrint(doc, setup.ReadPaperSettings(), printer, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

bool PrintDirect(const CKelvoryDoc& doc, CPrintSetup& setup, QString& error) {
    QPrinter* printer = setup.Printer();
    if (!printer) {
        error = QStringLiteral("No hay ninguna impresora instalada.");
        return false;
    }
    std::string why;
    if (!OnPrint(doc, setup.ReadPaperSettings(), *printer, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

QPrintPreviewWidget* MakePreviewWidget(QPrinter& printer, const CKelvoryDoc& doc, CPrintSetup& setup,
                                       QWidget* parent) {
    auto* preview = new QPrintPreviewWidget(&printer, parent);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview, [&doc, &setup](QPrinter* p) {
        QPainter painter(p);
        PrintPage(doc, setup.ReadPaperSettings(), painter, p->logicalDpiX(), p->logicalDpiY());
    });
    return preview;
}

void PrintPreview(QWidget* parent, const CKelvoryDoc& doc, CPrintSetup& setup) {
    std::unique_ptr<QPrinter> fallback;
    QPrinter& printer = PrinterOf(setup, fallback);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc, &setup](QPrinter* p) {
        QPainter painter(p);
        PrintPage(doc, setup.ReadPaperSettings(), painter, p->logicalDpiX(), p->logicalDpiY());
    });
    dialog.exec();
}

} // namespace kelvory
