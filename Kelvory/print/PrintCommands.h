// The view's print commands over the application's printer: print (through the print dialog,
// one page), print without the dialog, and print preview in Qt's preview window. Each reads the
// application's paper record first, as printing does.
#pragma once

#include <QString>

class CKelvoryDoc;
class QPrintPreviewWidget;
class QPrinter;
class QWidget;

namespace kelvory {

class CPrintSetup;

// Print (57607): false when cancelled or failed (`error` is set for a failure). Without an
// installed printer the dialog offers Qt's PDF output.
bool PrintWithDialog(QWidget* parent, const CKelvoryDoc& doc, CPrintSetup& setup, QString& error);
// Print without the dialog (57608) on the application's printer; false without one.
bool PrintDirect(const CKelvoryDoc& doc, CPrintSetup& setup, QString& error);
// Print preview (57609), modal.
void PrintPreview(QWidget* parent, const CKelvoryDoc& doc, CPrintSetup& setup);
// The preview widget on a printer, drawing the page (for the preview window and screenshots).
QPrintPreviewWidget* MakePreviewWidget(QPrinter& printer, const CKelvoryDoc& doc, CPrintSetup& setup,
                                       QWidget* parent);

} // namespace kelvory
