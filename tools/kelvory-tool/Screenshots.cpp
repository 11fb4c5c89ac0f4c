// kelvory-screenshots OUTDIR: pictures of the paper setup dialog (kelvory-paper.png), of the
// print preview of a sample cover (kelvory-preview.png) and of the text properties dialog
// (kelvory-text.png), for the documentation. Run by
// scripts/screenshot-kelvory with a private registry store.
#include "CoverKinds.h"
#include "CoverPrinter.h"
#include "CustomPaperDlg.h"
#include "KelvoryDoc.h"
#include "PrintCommands.h"
#include "PrintSetup.h"
#include "RectangleObj.h"
#include "TextDlg.h"
#include "TextObj.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <iostream>

namespace {

void AddText(CCanvas& canvas, RECT r, const std::u16string& text, int points, int align, std::int32_t colour) {
    auto t = std::make_unique<CTextObj>(r.left, r.top, r.right, r.bottom);
    t->m_strText = text;
    t->m_font.lfHeight = points;
    t->m_nAlign = align;
    t->m_crColor = colour;
    canvas.m_objects.push_back(std::move(t));
}

void FillSample(CKelvoryDoc& doc) {
    doc.CreateCdCover();
    CCanvas& disc = *doc.GetCanvas(kelvory::CANVAS_DISC);
    auto ring = std::make_unique<CRectangleObj>();
    ring->m_rect = {0, 0, 11700, -11700};
    ring->m_crPen = -1;
    ring->m_crFill = 0x00A06030; // a blue
    disc.m_objects.push_back(std::move(ring));
    AddText(disc, {1500, -1800, 10200, -4000}, u"<disctitle>", 20, CTextObj::ALIGN_CENTER, 0x00FFFFFF);
    AddText(disc, {1500, -7800, 10200, -10000}, u"<discdate>", 12, CTextObj::ALIGN_CENTER, 0x00FFFFFF);
    CCanvas& inlay = *doc.GetCanvas(kelvory::CANVAS_INLAY);
    auto band = std::make_unique<CRectangleObj>();
    band->m_rect = {600, 0, 13200, -2500};
    band->m_crPen = -1;
    band->m_crFill = 0x00A06030;
    inlay.m_objects.push_back(std::move(band));
    AddText(inlay, {1200, -600, 12600, -2200}, u"<disctitle>", 16, CTextObj::ALIGN_LEFT, 0x00FFFFFF);
    AddText(inlay, {1200, -3200, 12600, -11000}, u"<tracknumbers>", 11, CTextObj::ALIGN_LEFT, 0);
    AddText(inlay, {2200, -3200, 12600, -11000}, u"<tracktitles>", 11, CTextObj::ALIGN_LEFT, 0);
    doc.m_fields.Set(u"disctitle", u"Vacaciones en la costa");
    doc.m_fields.Set(u"discdate", u"Agosto de 2026");
    for (const char16_t* title : {u"Llegada", u"La playa", u"El faro", u"Cena en el puerto"})
        doc.m_tracks.push_back(std::make_unique<CTrackInfo>(title, u"", u""));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: kelvory-screenshots OUTDIR\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    kelvory::CPrintSetup setup;
    {
        kelvory::CCustomPaperDlg dialog(setup, kelvory::CdCanvasSizes());
        dialog.show();
        app.processEvents();
        if (!dialog.grab().save(dir + QStringLiteral("/kelvory-paper.png"))) {
            std::cerr << "kelvory-screenshots: cannot write kelvory-paper.png\n";
            return 1;
        }
    }
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    FillSample(doc);
    {
        CTextObj& title = static_cast<CTextObj&>(*doc.GetCanvas(kelvory::CANVAS_DISC)->m_objects.back());
        title.m_strText = u"<disctitle>\r\n<discdate>";
        title.SetFaceName(u"DejaVu Sans");
        CTextDlg dialog(title);
        dialog.show();
        app.processEvents();
        if (!dialog.grab().save(dir + QStringLiteral("/kelvory-text.png"))) {
            std::cerr << "kelvory-screenshots: cannot write kelvory-text.png\n";
            return 1;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    kelvory::ApplyPaperToPrinter(setup.Record(), printer);
    QPrintPreviewWidget* preview = kelvory::MakePreviewWidget(printer, doc, setup, nullptr);
    preview->resize(640, 860);
    preview->show();
    preview->updatePreview();
    preview->fitInView();
    app.processEvents();
    const bool ok = preview->grab().save(dir + QStringLiteral("/kelvory-preview.png"));
    delete preview;
    if (!ok) {
        std::cerr << "kelvory-screenshots: cannot write kelvory-preview.png\n";
        return 1;
    }
    return 0;
}
