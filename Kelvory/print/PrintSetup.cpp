// Paper fields <-> Qt page layouts, and the application's printer.
#include "PrintSetup.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace kelvory {

namespace {

std::uint16_t Tenths(double mm) {
    const double v = std::round(mm * 10.0);
    return v <= 0 ? 0 : v >= 65535 ? 65535 : static_cast<std::uint16_t>(v);
}

} // namespace

void PaperFromLayout(const QPageLayout& layout, CPaperSettings& r) {
    r.orientation = layout.orientation() == QPageLayout::Landscape ? ORIENT_LANDSCAPE : ORIENT_PORTRAIT;
    const QPageSize size = layout.pageSize();
    switch (size.id()) {
    case QPageSize::A4: r.paperSize = PAPER_A4; break;
    case QPageSize::Letter: r.paperSize = PAPER_LETTER; break;
    case QPageSize::Legal: r.paperSize = PAPER_LEGAL; break;
    default: r.paperSize = PAPER_CUSTOM; break;
    }
    const QSizeF mm = size.size(QPageSize::Millimeter); // portrait
    r.paperWidth = Tenths(mm.width());
    r.paperLength = Tenths(mm.height());
}

QPageSize PageSizeOf(const CPaperSettings& r) {
    switch (r.paperSize) {
    case PAPER_A4: return QPageSize(QPageSize::A4);
    case PAPER_LETTER: return QPageSize(QPageSize::Letter);
    case PAPER_LEGAL: return QPageSize(QPageSize::Legal);
    default: break;
    }
    if (r.paperWidth == 0 || r.paperLength == 0)
        return {};
    return QPageSize(QSizeF(r.paperWidth / 10.0, r.paperLength / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

void ApplyPaperToPrinter(const CPaperSettings& r, QPrinter& printer) {
    if (const QPageSize size = PageSizeOf(r); size.isValid())
        printer.setPageSize(size);
    if (r.orientation == ORIENT_PORTRAIT || r.orientation == ORIENT_LANDSCAPE)
        printer.setPageOrientation(r.orientation == ORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
}

CPrintSetup::CPrintSetup() : record_(DefaultPaperSettings()) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // The printer's own default paper (Qt starts every printer with the locale's paper).
        if (const QPageSize paper = info.defaultPageSize(); paper.isValid())
            printer_->setPageSize(paper);
        ReadPaperSettings();
    }
}

CPrintSetup::~CPrintSetup() = default;

bool CPrintSetup::HasPrinter() const {
    return printer_ != nullptr;
}

CPaperSettings CPrintSetup::ReadPaperSettings() {
    if (printer_)
        PaperFromLayout(printer_->pageLayout(), record_);
    return record_;
}

void CPrintSetup::ApplyPaperSettings(const CPaperSettings& record) {
    record_ = record;
    if (printer_)
        ApplyPaperToPrinter(record_, *printer_);
}

} // namespace kelvory
