// The application's printer settings and its paper record. The record's paper fields follow the
// default printer (when one is installed) and are written back to it; the page layout of a
// QPrinter and the record's fields convert both ways (codes 9 A4, 1 Letter, 5 Legal, 0 custom
// with the record's size in 0.1 mm).
#pragma once

#include "PaperSettings.h"

#include <QPageLayout>

#include <memory>

class QPrinter;

namespace kelvory {

// The paper fields of a page layout into the record (orientation, code, width, length).
void PaperFromLayout(const QPageLayout& layout, CPaperSettings& record);
// The record's paper on a printer; a custom code with a zero size keeps the printer's paper.
void ApplyPaperToPrinter(const CPaperSettings& record, QPrinter& printer);
// The page size of a paper code, or of the record's own size for code 0; invalid when it has none.
QPageSize PageSizeOf(const CPaperSettings& record);

class CPrintSetup {
public:
    // The record starts as DefaultPaperSettings(); the paper fields are then read from the
    // default printer, when there is one.
    CPrintSetup();
    ~CPrintSetup();

    bool HasPrinter() const;
    // The application's printer (null without an installed printer).
    QPrinter* Printer() const { return printer_.get(); }

    CPaperSettings ReadPaperSettings();
    void ApplyPaperSettings(const CPaperSettings& record);
    const CPaperSettings& Record() const { return record_; }

private:
    CPaperSettings record_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace kelvory
